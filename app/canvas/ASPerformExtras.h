#pragma once
// Sending one operation to a receiver once per element of a list (in order) or a set (in its order of
// enumeration), with the element as the argument: the canvas deselects, invalidates and selects whole
// lists of graphics this way. The two forms differ by the container they take.
//
// The elements are taken from a copy made before the first call (Qt's containers share their data,
// so the copy costs nothing until something changes). The operation may therefore change the very
// container it is walking (deselecting each graphic of the selection removes it from the selection)
// without elements being skipped or read past the end.
#include <QList>
#include <QSet>

namespace ASPerformExtras {

template <class Receiver, class Method, class T>
void performSelector(Receiver &receiver, Method method, const QList<T> &array)
{
    const QList<T> elements = array;
    for (const T &element : elements)
        (receiver.*method)(element);
}

template <class Receiver, class Method, class T>
void performSelector(Receiver &receiver, Method method, const QSet<T> &set)
{
    const QSet<T> elements = set;
    for (const T &element : elements)
        (receiver.*method)(element);
}

}  // namespace ASPerformExtras
