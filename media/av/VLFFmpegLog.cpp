/*
 * Sets FFmpeg's process-wide log level once, through a thread-safe static initializer.
 */
#include "VLFFmpegLog.h"

extern "C" {
#include <libavutil/log.h>
}

namespace VLFFmpegLog {
void keepToErrors()
{
    static const bool done = [] {
        av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    (void)done;
}
}  // namespace VLFFmpegLog
