// Click counts from Qt's presses and double-click events: runs of presses within the double-click
// interval and distance count up, a pause or a move starts again at 1.
#include "ClickCounter.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <gtest/gtest.h>

namespace {

TEST(ClickCounter, CountsRunsOfPresses)
{
    const quint64 quick = 10;
    const quint64 slow = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 1;
    const double far = QGuiApplication::styleHints()->mouseDoubleClickDistance() + 1.0;
    struct Press {
        bool doubleClickEvent;
        quint64 after;  // since the previous press
        double dx;
        int count;
    };
    struct Case {
        const char *name;
        std::vector<Press> presses;
    } cases[] = {
        {"one press", {{false, 0, 0, 1}}},
        {"a double click as Qt sends it", {{false, 0, 0, 1}, {true, quick, 0, 2}}},
        {"a triple click", {{false, 0, 0, 1}, {true, quick, 0, 2}, {false, quick, 0, 3}}},
        {"a lone double-click event", {{true, 0, 0, 2}}},
        {"two slow clicks", {{false, 0, 0, 1}, {false, slow, 0, 1}}},
        {"a second press far away", {{false, 0, 0, 1}, {false, quick, far, 1}}},
        {"a double click after a pause", {{false, 0, 0, 1}, {true, quick, 0, 2}, {false, slow, 0, 1}, {true, quick, 0, 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClickCounter counter;
        quint64 t = 1000;
        double x = 50;
        for (const Press &p : c.presses) {
            t += p.after;
            x += p.dx;
            EXPECT_EQ(counter.press(p.doubleClickEvent, t, QPointF(x, 20)), p.count);
        }
        EXPECT_EQ(counter.count(), c.presses.back().count);
    }
}

}  // namespace
