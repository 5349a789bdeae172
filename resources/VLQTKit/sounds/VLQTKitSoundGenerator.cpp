// Makes VLQTKit's sounds (the recorder's countdown bell, its start sound and its shutter) from a
// small tone generator, as 16-bit mono WAV files at 44 100 Hz. Not part of the build: the WAV files it
// writes are committed beside it. To make them again:
//   c++ -std=c++20 -O2 VLQTKitSoundGenerator.cpp -o /tmp/vlqtkit-sounds
//   /tmp/vlqtkit-sounds resources/VLQTKit/sounds
//
//   "bell 2"          a small bell: a struck tone at 1 320 Hz with the inharmonic partials of a bell,
//                     dying away over 0.7 s
//   "RecordingSound"  two short rising beeps (880 Hz, then 1 320 Hz), 0.3 s
//   "ShutterSound"    a shutter: two clicks of filtered noise 60 ms apart, 0.15 s
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;

void put16(std::FILE *file, uint16_t value)
{
    const unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xff), static_cast<unsigned char>(value >> 8)};
    std::fwrite(bytes, 1, 2, file);
}

void put32(std::FILE *file, uint32_t value)
{
    put16(file, static_cast<uint16_t>(value & 0xffff));
    put16(file, static_cast<uint16_t>(value >> 16));
}

bool save(const std::string &folder, const std::string &name, const std::vector<double> &samples)
{
    const std::string path = folder + "/" + name + ".wav";
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
    }
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, file);
    put32(file, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    put32(file, 16);
    put16(file, 1);  // PCM
    put16(file, 1);  // mono
    put32(file, Rate);
    put32(file, Rate * 2);
    put16(file, 2);
    put16(file, 16);
    std::fwrite("data", 1, 4, file);
    put32(file, bytes);
    for (double sample : samples) {
        const double clipped = sample < -1 ? -1 : (sample > 1 ? 1 : sample);
        put16(file, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32767))));
    }
    std::fclose(file);
    return true;
}

// A few milliseconds of fade at both ends, so no sound starts or stops with a click of its own.
void fadeEnds(std::vector<double> &samples, double seconds = 0.004)
{
    const size_t fade = static_cast<size_t>(seconds * Rate);
    for (size_t i = 0; i < fade && i < samples.size(); ++i) {
        const double gain = double(i) / double(fade);
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
}

std::vector<double> bell()
{
    // A bell's partials relative to its strike tone, with their strengths and how fast they die.
    const double partials[][3] = {{1.0, 0.55, 5.0}, {2.76, 0.25, 8.0}, {5.40, 0.12, 12.0}, {8.93, 0.06, 18.0}};
    const double base = 1320;
    std::vector<double> samples(static_cast<size_t>(0.7 * Rate));
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / Rate;
        double value = 0;
        for (const auto &partial : partials)
            value += partial[1] * std::exp(-partial[2] * t) * std::sin(2 * Pi * base * partial[0] * t);
        samples[i] = value;
    }
    fadeEnds(samples);
    return samples;
}

std::vector<double> beep(double frequency, double seconds)
{
    std::vector<double> samples(static_cast<size_t>(seconds * Rate));
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / Rate;
        samples[i] = 0.5 * std::sin(2 * Pi * frequency * t) + 0.12 * std::sin(2 * Pi * 2 * frequency * t);
    }
    fadeEnds(samples, 0.01);
    return samples;
}

std::vector<double> recordingSound()
{
    std::vector<double> samples = beep(880, 0.12);
    samples.resize(samples.size() + static_cast<size_t>(0.04 * Rate), 0.0);
    const std::vector<double> second = beep(1320, 0.14);
    samples.insert(samples.end(), second.begin(), second.end());
    return samples;
}

std::vector<double> shutterSound()
{
    std::vector<double> samples(static_cast<size_t>(0.15 * Rate), 0.0);
    uint32_t seed = 12345;  // fixed, so the file comes out the same every time
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24) * 2 - 1;
    };
    for (double start : {0.0, 0.06}) {
        double low = 0;
        const size_t from = static_cast<size_t>(start * Rate);
        for (size_t i = 0; i < static_cast<size_t>(0.05 * Rate) && from + i < samples.size(); ++i) {
            const double t = double(i) / Rate;
            // Noise through a simple low-pass, dying quickly: a mechanical click.
            low += 0.35 * (noise() - low);
            samples[from + i] += 0.9 * low * std::exp(-70 * t);
        }
    }
    fadeEnds(samples, 0.002);
    return samples;
}

}  // namespace

int main(int argc, char **argv)
{
    const std::string folder = argc > 1 ? argv[1] : ".";
    const bool ok = save(folder, "bell 2", bell()) && save(folder, "RecordingSound", recordingSound())
                    && save(folder, "ShutterSound", shutterSound());
    return ok ? 0 : 1;
}
