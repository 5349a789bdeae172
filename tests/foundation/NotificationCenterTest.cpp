#include "NotificationCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <vector>

namespace {

TEST(NotificationCenter, DeliversInRegistrationOrderFilteredByNameAndSender)
{
    NotificationCenter center;
    int senderA = 0, senderB = 0;
    QStringList log;
    center.addObserver(&log, QStringLiteral("Ping"), nullptr, [&](const Notification &) { log << "any"; });
    center.addObserver(&log, QStringLiteral("Ping"), &senderA, [&](const Notification &) { log << "A"; });
    center.addObserver(&log, QString(), nullptr, [&](const Notification &n) { log << "all:" + n.name(); });

    center.postNotification(QStringLiteral("Ping"), &senderA);
    center.postNotification(QStringLiteral("Ping"), &senderB);
    center.postNotification(QStringLiteral("Pong"), &senderA);
    EXPECT_EQ(log, (QStringList{"any", "A", "all:Ping", "any", "all:Ping", "all:Pong"}));
}

TEST(NotificationCenter, CarriesSenderAndUserInfo)
{
    NotificationCenter center;
    int sender = 7;
    QVariantMap seen;
    int *seenSender = nullptr;
    center.addObserver(&seen, QStringLiteral("N"), nullptr, [&](const Notification &n) {
        seen = n.userInfo();
        seenSender = n.objectAs<int>();
    });
    center.postNotification(QStringLiteral("N"), &sender, {{QStringLiteral("key"), 3}});
    EXPECT_EQ(seen.value(QStringLiteral("key")).toInt(), 3);
    EXPECT_EQ(seenSender, &sender);
}

TEST(NotificationCenter, RemovalDuringDeliverySkipsTheRemovedObserver)
{
    NotificationCenter center;
    int first = 0, second = 0, third = 0;
    center.addObserver(&first, QStringLiteral("N"), nullptr, [&](const Notification &) {
        ++first;
        center.removeObserver(&second);
        center.removeObserver(&first);  // removing oneself while running is safe too
    });
    center.addObserver(&second, QStringLiteral("N"), nullptr, [&](const Notification &) { ++second; });
    center.addObserver(&third, QStringLiteral("N"), nullptr, [&](const Notification &) {
        ++third;
        // Added during delivery: waits for the next post.
        center.addObserver(&third, QStringLiteral("N"), nullptr, [&](const Notification &) { third += 10; });
    });
    center.postNotification(QStringLiteral("N"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 1);
    center.postNotification(QStringLiteral("N"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(third, 12);
}

TEST(NotificationCenter, RemovesByNameSenderAndToken)
{
    NotificationCenter center;
    int observer = 0, sender = 0, count = 0;
    center.addObserver(&observer, QStringLiteral("A"), &sender, [&](const Notification &) { ++count; });
    const auto token = center.addObserver(&observer, QStringLiteral("B"), nullptr, [&](const Notification &) { ++count; });
    center.addObserver(&observer, QStringLiteral("C"), nullptr, [&](const Notification &) { ++count; });
    center.removeObserver(&observer, QStringLiteral("A"), &sender);
    center.removeObserver(token);
    center.postNotification(QStringLiteral("A"), &sender);
    center.postNotification(QStringLiteral("B"));
    center.postNotification(QStringLiteral("C"));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(center.observerCount(), 1);
}

TEST(NotificationCenter, DeliversInRegistrationOrderAcrossEveryKindOfRegistration)
{
    // Registrations for a name and a sender, a name from anyone, anything from a sender and everything
    // are kept apart to find them quickly; one post that reaches all four kinds still sees them in the
    // order they were made.
    NotificationCenter center;
    int sender = 0, other = 0;
    QStringList log;
    const auto add = [&](const char *label, const QString &name, const void *object) {
        center.addObserver(&log, name, object, [&log, label](const Notification &) { log << label; });
    };
    add("all", QString(), nullptr);
    add("ping from sender", QStringLiteral("Ping"), &sender);
    add("anything from sender", QString(), &sender);
    add("ping", QStringLiteral("Ping"), nullptr);
    add("ping from other", QStringLiteral("Ping"), &other);
    add("all again", QString(), nullptr);
    add("ping from sender again", QStringLiteral("Ping"), &sender);

    center.postNotification(QStringLiteral("Ping"), &sender);
    EXPECT_EQ(log, (QStringList{"all", "ping from sender", "anything from sender", "ping", "all again",
                                "ping from sender again"}));
    log.clear();
    center.postNotification(QStringLiteral("Ping"));  // no sender: only the registrations for anyone
    EXPECT_EQ(log, (QStringList{"all", "ping", "all again"}));
}

TEST(NotificationCenter, RemovalDuringDeliveryReachesRegistrationsOfEveryKind)
{
    NotificationCenter center;
    int sender = 0, remover = 0, later = 0;
    QStringList log;
    center.addObserver(&remover, QStringLiteral("N"), nullptr, [&](const Notification &) {
        log << "remover";
        center.removeObserver(&later);
    });
    center.addObserver(&later, QString(), &sender, [&](const Notification &) { log << "later"; });
    center.addObserver(&log, QString(), nullptr, [&](const Notification &) { log << "all"; });
    center.postNotification(QStringLiteral("N"), &sender);
    EXPECT_EQ(log, (QStringList{"remover", "all"}));
    EXPECT_EQ(center.observerCount(), 2);
}

TEST(NotificationCenter, RemovalByNameOrSenderLeavesTheObserversOtherRegistrations)
{
    // One observer registered for A and B from each of two senders, and for A from anyone; another
    // observer for A from anyone. An empty name or a null sender in the removal matches any.
    struct Case {
        const char *what;
        QString name;
        bool fromFirst;
        int remaining;  // of the first observer's five registrations
        int delivered;  // to them, by the five posts below
    };
    const Case cases[] = {
        {"name and sender", QStringLiteral("A"), true, 4, 6},
        {"name from any sender", QStringLiteral("A"), false, 2, 2},
        {"any name from a sender", QString(), true, 3, 5},
        {"everything", QString(), false, 0, 0},
        {"a name never registered", QStringLiteral("C"), false, 5, 7},
    };
    for (const Case &c : cases) {
        NotificationCenter center;
        int observer = 0, bystander = 0, first = 0, second = 0;
        int delivered = 0, bystanderDelivered = 0;
        const auto count = [&](const Notification &) { ++delivered; };
        for (const void *sender : {static_cast<const void *>(&first), static_cast<const void *>(&second)})
            for (const QString &name : {QStringLiteral("A"), QStringLiteral("B")})
                center.addObserver(&observer, name, sender, count);
        center.addObserver(&observer, QStringLiteral("A"), nullptr, count);
        center.addObserver(&bystander, QStringLiteral("A"), nullptr,
                           [&](const Notification &) { ++bystanderDelivered; });

        center.removeObserver(&observer, c.name, c.fromFirst ? &first : nullptr);
        EXPECT_EQ(center.observerCount(), c.remaining + 1) << c.what;
        center.postNotification(QStringLiteral("B"), &first);
        center.postNotification(QStringLiteral("B"), &second);
        center.postNotification(QStringLiteral("A"));
        center.postNotification(QStringLiteral("A"), &first);
        center.postNotification(QStringLiteral("A"), &second);
        EXPECT_EQ(delivered, c.delivered) << c.what;
        EXPECT_EQ(bystanderDelivered, 3) << c.what;
    }
}

// CPU time of the calling thread: time the machine spends on other work does not count.
qint64 threadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Registers n observers, each for a sender of its own, posts once to each sender and removes every
// observer again, as a page's text boxes do when the page is read and closed. Each post reaches one
// observer, so the whole should cost about n, however many other observers there are.
qint64 unrelatedObserversNanoseconds(int n, int &delivered)
{
    NotificationCenter center;
    std::vector<char> senders(std::size_t(n), 0);
    const QString name = QStringLiteral("Changed");
    const qint64 start = threadNanoseconds();
    for (char &sender : senders)
        center.addObserver(&sender, name, &sender, [&delivered](const Notification &) { ++delivered; });
    for (char &sender : senders)
        center.postNotification(name, &sender);
    for (char &sender : senders)
        center.removeObserver(&sender);
    return threadNanoseconds() - start;
}

TEST(NotificationCenter, CostGrowsWithWhatPostsReachNotWithEveryObserver)
{
    // Sixteen times the observers should cost about sixteen times as much; a centre that looks at
    // every observer on every post costs 256 times. Thread CPU time and the best of a few runs keep a
    // busy machine (and the sanitizers) from deciding the outcome, and the bound sits far from both.
    const int n = 1000;
    qint64 small = std::numeric_limits<qint64>::max(), large = small;
    for (int run = 0; run < 5; ++run) {
        int delivered = 0;
        small = std::min(small, unrelatedObserversNanoseconds(n, delivered));
        large = std::min(large, unrelatedObserversNanoseconds(16 * n, delivered));
        ASSERT_EQ(delivered, 17 * n);
    }
    EXPECT_LT(large, 64 * small) << "n: " << small / 1000 << " us, 16n: " << large / 1000 << " us";
}

}  // namespace
