#pragma once
// The FFmpeg libraries print their progress (encoder statistics, stream notes) to the standard error
// by default; the media framework keeps them to real errors. Called before the first use of FFmpeg;
// calling it again does nothing.
namespace VLFFmpegLog {
void keepToErrors();
}
