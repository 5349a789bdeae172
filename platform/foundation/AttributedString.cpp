#include "AttributedString.h"

#include <algorithm>

namespace {

// Registered by name as well, so the type survives queued connections and lookups by type name.
const int s_metaTypeId = qRegisterMetaType<AttributedString>("AttributedString");

// The part of [location, location + length) that lies inside [0, size), as [start, end). Callers pass
// ranges computed from user input and other strings, so the sum is formed without overflowing.
void clipRange(qsizetype location, qsizetype length, qsizetype size, qsizetype *start, qsizetype *end)
{
    if (location >= size) {
        *start = *end = size;
        return;
    }
    const qsizetype first = std::max<qsizetype>(location, 0);
    if (length <= 0) {
        *start = *end = first;
        return;
    }
    qsizetype last;
    if (location < 0)
        last = location + length;  // opposite signs: cannot overflow
    else
        last = length > size - location ? size : location + length;
    *start = first;
    *end = std::clamp(last, first, size);
}

}  // namespace

bool AttributedString::Run::operator==(const Run &other) const
{
    return location == other.location && length == other.length && attributes == other.attributes;
}

AttributedString::AttributedString(const QString &text, const QVariantMap &attributes) : m_string(text)
{
    if (!m_string.isEmpty())
        m_runs.append(Run{0, m_string.size(), attributes});
}

qsizetype AttributedString::runIndexAt(qsizetype index) const
{
    // Runs are sorted and contiguous: the run holding index is the last one starting at or before it.
    const auto it = std::upper_bound(m_runs.cbegin(), m_runs.cend(), index,
                                     [](qsizetype value, const Run &run) { return value < run.location; });
    return qsizetype(it - m_runs.cbegin()) - 1;
}

qsizetype AttributedString::splitAt(qsizetype position)
{
    if (position >= m_string.size())
        return m_runs.size();
    const qsizetype i = runIndexAt(position);
    Run &run = m_runs[i];
    if (run.location == position)
        return i;
    Run tail{position, run.location + run.length - position, run.attributes};
    run.length = position - run.location;
    m_runs.insert(i + 1, tail);
    return i + 1;
}

QVariantMap AttributedString::attributesAt(qsizetype index, qsizetype *effectiveLocation,
                                           qsizetype *effectiveLength) const
{
    if (index < 0 || index >= m_string.size()) {
        if (effectiveLocation)
            *effectiveLocation = std::clamp<qsizetype>(index, 0, m_string.size());
        if (effectiveLength)
            *effectiveLength = 0;
        return {};
    }
    const Run &run = m_runs.at(runIndexAt(index));
    if (effectiveLocation)
        *effectiveLocation = run.location;
    if (effectiveLength)
        *effectiveLength = run.length;
    return run.attributes;
}

QVariant AttributedString::attributeAt(const QString &name, qsizetype index) const
{
    return attributesAt(index).value(name);
}

template<typename Edit>
void AttributedString::editAttributesInRange(qsizetype location, qsizetype length, const Edit &edit)
{
    qsizetype start, end;
    clipRange(location, length, m_string.size(), &start, &end);
    if (start == end)
        return;
    const qsizetype first = splitAt(start);
    const qsizetype last = splitAt(end);
    for (qsizetype i = first; i < last; ++i)
        edit(m_runs[i].attributes);
    normalize();
}

void AttributedString::setAttributes(const QVariantMap &attributes, qsizetype location, qsizetype length)
{
    qsizetype start, end;
    clipRange(location, length, m_string.size(), &start, &end);
    if (start == end)
        return;
    const qsizetype first = splitAt(start);
    const qsizetype last = splitAt(end);
    m_runs.remove(first, last - first);
    m_runs.insert(first, Run{start, end - start, attributes});
    normalize();
}

void AttributedString::addAttribute(const QString &name, const QVariant &value, qsizetype location,
                                    qsizetype length)
{
    // A map cannot hold "no value" meaningfully; adding an invalid value is taken as removing the key.
    if (!value.isValid()) {
        removeAttribute(name, location, length);
        return;
    }
    editAttributesInRange(location, length, [&](QVariantMap &attributes) { attributes.insert(name, value); });
}

void AttributedString::removeAttribute(const QString &name, qsizetype location, qsizetype length)
{
    editAttributesInRange(location, length, [&](QVariantMap &attributes) { attributes.remove(name); });
}

void AttributedString::replaceCharacters(qsizetype location, qsizetype length, const QString &text)
{
    qsizetype start, end;
    clipRange(location, length, m_string.size(), &start, &end);
    // Typing continues the style of the character before the caret; at the very start there is none,
    // so the text takes the style of what follows.
    const QVariantMap inherited = attributesAt(start > 0 ? start - 1 : 0);
    const qsizetype first = splitAt(start);
    const qsizetype last = splitAt(end);
    m_runs.remove(first, last - first);
    const qsizetype delta = text.size() - (end - start);
    for (qsizetype i = first; i < m_runs.size(); ++i)
        m_runs[i].location += delta;
    if (!text.isEmpty())
        m_runs.insert(first, Run{start, text.size(), inherited});
    m_string.replace(start, end - start, text);
    normalize();
}

void AttributedString::append(const AttributedString &other)
{
    if (other.isEmpty())
        return;
    const AttributedString tail = other;  // other may be *this
    const qsizetype offset = m_string.size();
    m_string += tail.m_string;
    for (Run run : tail.m_runs) {
        run.location += offset;
        m_runs.append(std::move(run));
    }
    normalize();
}

AttributedString AttributedString::substring(qsizetype location, qsizetype length) const
{
    qsizetype start, end;
    clipRange(location, length, m_string.size(), &start, &end);
    AttributedString result;
    if (start == end)
        return result;
    result.m_string = m_string.mid(start, end - start);
    for (qsizetype i = runIndexAt(start); i < m_runs.size(); ++i) {
        const Run &run = m_runs.at(i);
        if (run.location >= end)
            break;
        const qsizetype runStart = std::max(run.location, start);
        const qsizetype runEnd = std::min(run.location + run.length, end);
        result.m_runs.append(Run{runStart - start, runEnd - runStart, run.attributes});
    }
    return result;
}

bool AttributedString::fromRuns(const QString &text, const QList<Run> &runs, AttributedString *out)
{
    // Stored runs are outside input: each must start where the previous ended and none may reach past
    // the text. Empty runs at the right place add nothing and are dropped.
    qsizetype position = 0;
    AttributedString result;
    result.m_string = text;
    for (const Run &run : runs) {
        if (run.location != position || run.length < 0 || run.length > text.size() - position)
            return false;
        if (run.length == 0)
            continue;
        result.m_runs.append(run);
        position += run.length;
    }
    if (position != text.size())
        return false;
    result.normalize();
    if (out)
        *out = std::move(result);
    return true;
}

bool AttributedString::operator==(const AttributedString &other) const
{
    return m_string == other.m_string && m_runs == other.m_runs;
}

void AttributedString::normalize()
{
    QList<Run> merged;
    merged.reserve(m_runs.size());
    for (Run &run : m_runs) {
        if (run.length <= 0)
            continue;
        if (!merged.isEmpty() && merged.last().attributes == run.attributes)
            merged.last().length += run.length;
        else
            merged.append(std::move(run));
    }
    m_runs = std::move(merged);
}
