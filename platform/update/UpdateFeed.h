#pragma once
// The update feed: a small JSON document at the feed address that names the newest version, its
// release notes and its download page, and optionally a "major" entry of the same form for the next
// major version (offered by the maker's own check):
//
//   {"version": "3.1.2", "releaseNotes": "…", "downloadPage": "https://…",
//    "major": {"version": "4.0", "releaseNotes": "…", "downloadPage": "https://…"}}
//
// The feed is outside input and read strictly: at most MaxBytes, one JSON object and nothing
// after it, "version" a version string (one to four parts of digits), "downloadPage" an https
// address with a host, "releaseNotes" a string when present. Anything else refuses the whole feed
// with a reason; keys it does not know are ignored, so a later feed can add some.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

struct UpdateFeedEntry {
    QString version;
    QString releaseNotes;  // plain text
    QUrl downloadPage;
};

struct UpdateFeed {
    static constexpr qsizetype MaxBytes = 64 * 1024;

    UpdateFeedEntry current;
    std::optional<UpdateFeedEntry> major;

    static std::optional<UpdateFeed> parse(const QByteArray &body, QString *error = nullptr);
};

// Whether text is a version string: one to four parts of at most nine digits each, joined by ".".
bool isVersionString(const QString &text);
// Compares two version strings by their numeric parts, a missing part counting as 0 ("4" equals
// "4.0", "3.10" is after "3.9"): negative, 0 or positive. Text that is no version string sorts
// before every version.
int compareVersions(const QString &a, const QString &b);
