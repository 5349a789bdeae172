#include "NotificationCenter.h"

#include <gtest/gtest.h>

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

}  // namespace
