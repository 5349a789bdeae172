#pragma once
// A painter's save() and its restore() as one scope: whatever the code between does to the painter
// (transform, clip, opacity, pen), leaving the scope by any way, an early return included, puts the
// painter back as it was.
//
//     {
//         PainterStateGuard saved(painter);   // painter->save()
//         path.addClip(painter);
//         ...
//     }                                       // painter->restore()
//
// A function that changes a painter for its caller answers a guard (see ASGraphic's bounds transform):
// an empty guard when it changed nothing, one holding the saved painter otherwise. restore() ends the
// scope early; a moved-from guard restores nothing. A null painter is allowed and guards nothing.
#include <QPainter>

#include <utility>

class [[nodiscard]] PainterStateGuard
{
public:
    PainterStateGuard() = default;
    explicit PainterStateGuard(QPainter *painter) : m_painter(painter)
    {
        if (m_painter)
            m_painter->save();
    }
    ~PainterStateGuard() { restore(); }

    PainterStateGuard(const PainterStateGuard &) = delete;
    PainterStateGuard &operator=(const PainterStateGuard &) = delete;
    PainterStateGuard(PainterStateGuard &&other) noexcept : m_painter(std::exchange(other.m_painter, nullptr)) {}
    PainterStateGuard &operator=(PainterStateGuard &&other) noexcept
    {
        if (this != &other) {
            restore();
            m_painter = std::exchange(other.m_painter, nullptr);
        }
        return *this;
    }

    // The painter whose state is saved; null for an empty guard.
    QPainter *painter() const { return m_painter; }
    explicit operator bool() const { return m_painter != nullptr; }

    void restore()
    {
        if (QPainter *painter = std::exchange(m_painter, nullptr))
            painter->restore();
    }

private:
    QPainter *m_painter = nullptr;
};
