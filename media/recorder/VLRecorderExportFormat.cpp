/*
 * Maps a recorder mode and its setting to a file name, an extension and a kind of export, and
 * builds the movie encoding for that kind. A fixed table holds the choices. forMode() reads the
 * setting from the preferences and hands it to forSetting(), which takes the first matching row.
 * encoding() then works on that result, but reads the codec preferences itself and expects the
 * same mode.
 */
#include "VLRecorderExportFormat.h"

#include "UserDefaults.h"
#include "VLRecorderCodecs.h"
#include "VLRecorderController.h"
#include "VLRecorderDefaults.h"

namespace {

struct Row {
    int mode;
    QList<int> values;  // empty: any other value
    const char *extension;
    VLRecorderExportFormat::Kind kind;
};

const QList<Row> &rows()
{
    using F = VLRecorderExportFormat;
    // The order matters: the row with an empty list matches any setting, so it has to be the last
    // one of its mode. Audio setting 5 gives "aif", while 9 falls through to the row without an
    // extension.
    static const QList<Row> table = {
        {VLRecorderController::MovieMode, {3, 4, 5}, "mp4", F::MPEG4Export},
        {VLRecorderController::MovieMode, {}, "mov", F::FlattenedMovie},
        {VLRecorderController::AudioMode, {0, 1}, "mov", F::FlattenedMovie},
        {VLRecorderController::AudioMode, {2, 3}, "m4a", F::MPEG4Export},
        {VLRecorderController::AudioMode, {4}, "mov", F::FlattenedMovie},
        {VLRecorderController::AudioMode, {5}, "aif", F::AIFFExport},
        {VLRecorderController::AudioMode, {}, "", F::FlattenedMovie},
        {VLRecorderController::PictureMode, {0}, "png", F::PNG},
        {VLRecorderController::PictureMode, {1}, "jpg", F::JPEG},
        {VLRecorderController::PictureMode, {2}, "tif", F::LZWTIFF},
        {VLRecorderController::PictureMode, {}, "", F::PlainTIFF},
    };
    return table;
}

// An absent key reads 0, which the table turns into "mov" for movies and sound and "png" for
// pictures.
int storedSetting(int mode)
{
    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    switch (mode) {
    case VLRecorderController::MovieMode: return defaults.integerForKey(VLRecorderDefaults::VideoCodec);
    case VLRecorderController::AudioMode: return defaults.integerForKey(VLRecorderDefaults::AudioCodec);
    case VLRecorderController::PictureMode: return defaults.integerForKey(VLRecorderDefaults::PictureExportFormat);
    default: return 0;
    }
}

}  // namespace

std::optional<VLRecorderExportFormat> VLRecorderExportFormat::forSetting(int mode, int setting)
{
    for (const Row &row : rows()) {
        if (row.mode != mode || !(row.values.isEmpty() || row.values.contains(setting)))
            continue;
        VLRecorderExportFormat format;
        format.baseName = mode == VLRecorderController::PictureMode ? QStringLiteral("Picture") : QStringLiteral("Recording");
        format.extension = QString::fromLatin1(row.extension);
        format.kind = row.kind;
        return format;
    }
    // Reached only for a mode without rows, since each of the three modes ends in a row for any
    // setting.
    return std::nullopt;
}

std::optional<VLRecorderExportFormat> VLRecorderExportFormat::forMode(int mode)
{
    return forSetting(mode, storedSetting(mode));
}

// Starts from the standard encoding and lays the stored video and sound options over it. The kind
// chooses the container and may replace the stored sound options.
VLMovieEncoding VLRecorderExportFormat::encoding(int mode) const
{
    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    VLMovieEncoding encoding = VLMovieEncoding::standard();
    const bool movie = mode == VLRecorderController::MovieMode;
    std::optional<VLCompressionOptions> video;
    std::optional<VLCompressionOptions> sound;
    if (movie) {
        video = VLRecorderCodecs::videoCodec(defaults.integerForKey(VLRecorderDefaults::VideoCodec));
        sound = VLRecorderCodecs::videoAudioCodec(defaults.integerForKey(VLRecorderDefaults::VideoAudioCodec));
    } else {
        sound = VLRecorderCodecs::audioCodec(defaults.integerForKey(VLRecorderDefaults::AudioCodec));
    }
    switch (kind) {
    case MPEG4Export: {
        encoding.container = movie ? QStringLiteral("mp4") : QStringLiteral("ipod");
        // Voice quality is kept if it was the stored choice. Any other sound setting, or none,
        // becomes high quality AAC for this kind.
        const bool voice = sound && sound->identifier == QLatin1String("VoiceQualityAACAudio");
        sound = VLCompressionOptions::compressionOptionsWithIdentifier(voice ? QStringLiteral("VoiceQualityAACAudio")
                                                                             : QStringLiteral("HighQualityAACAudio"));
        break;
    }
    case AIFFExport:
        encoding.container = QStringLiteral("aiff");
        // The stored codec is put aside: this kind is written uncompressed.
        sound = VLCompressionOptions::uncompressed(VLMediaType::Sound);
        break;
    default:
        encoding.container = QStringLiteral("mov");
        break;
    }
    // An option that is not set leaves that side of the encoding as it stands.
    if (video)
        encoding = video->appliedTo(encoding);
    if (sound)
        encoding = sound->appliedTo(encoding);
    return encoding;
}
