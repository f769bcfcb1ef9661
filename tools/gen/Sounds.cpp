// Sound recipes. Effects are built from decaying tones, sweeps and filtered noise; voices from a pulse
// train through two moving vowel resonances; music from notes mixed into a ring buffer, so that tails
// wrap around the end and the loop joins without a click.
#include "tools/gen/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>

namespace lf::gen {

namespace {

constexpr float kPi = 3.14159265358979f;

using Buffer = std::vector<float>;

// Deterministic white noise in -1..1.
class Noise {
public:
    // Mixes the seed with one multiply and add, so that neighbouring seeds such as the four of
    // "steps" start from distant states. Unsigned overflow wraps, so a seed gives the same noise
    // on every run.
    explicit Noise(uint32_t seed) : state_(seed * 747796405u + 2891336453u) {}
    float operator()() {
        state_ = state_ * 1664525u + 1013904223u;
        // Bits 8 to 23 are used because the lowest bits of such a generator repeat quickly. 0 maps
        // to -1 and 65535 to 65535 / 32767.5 - 1 = 1.
        return ((state_ >> 8) & 0xffff) / 32767.5f - 1;
    }

private:
    uint32_t state_;
};

// Two-pole resonator (band pass) with a settable centre.
class Resonator {
public:
    float operator()(float in, float freq, float bandwidth) {
        // For a positive bandwidth r stays below 1, which keeps the feedback from growing without
        // end. 200 Hz gives about 0.986; a narrower band comes closer to 1 and rings longer.
        float r = std::exp(-kPi * bandwidth / kSampleRate);
        float c = 2 * r * std::cos(2 * kPi * freq / kSampleRate);
        float out = (1 - r) * in + c * y1_ - r * r * y2_;
        // The older output must be shifted first; the other way round both would hold the new
        // sample.
        y2_ = y1_, y1_ = out;
        return out;
    }

private:
    float y1_ = 0, y2_ = 0;
};

float Frequency(int midi) {
    // Note 69 is 440 Hz and twelve steps double the frequency, so note 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

// Adds fn(t) for t in [0, seconds) from `start` on, wrapping around the buffer's end when `wrap`.
void Add(Buffer& b, float start, float seconds, const std::function<float(float)>& fn, bool wrap = false) {
    // Calls `fn` once per sample in rising order of time, counted from the sound's own start.
    // Sweep, Thump, the creak and Voice depend on that, since they carry phase or filter state
    // from one call to the next.
    size_t first = static_cast<size_t>(start * kSampleRate);
    size_t count = static_cast<size_t>(seconds * kSampleRate);
    for (size_t i = 0; i < count; ++i) {
        size_t at = first + i;
        // Without `wrap` the rest is cut off. With it, a 4.4 s note starting at 12 s in a 16 s
        // buffer puts its last 0.4 s at the beginning.
        if (at >= b.size()) {
            if (!wrap) break;
            at %= b.size();
        }
        // Adding rather than assigning lets sounds overlap. Sums may pass 1 here, as Normalise
        // scales the finished buffer.
        b[at] += fn(static_cast<float>(i) / kSampleRate);
    }
}

// A decaying tone with a soft attack; `shape` 0 sine, 1 triangle-ish (odd harmonics).
void Tone(Buffer& b, float start, float seconds, float freq, float gain, float decay, bool wrap = false,
          float shape = 0) {
    Add(
        b, start, seconds,
        [=](float t) {
            // Three factors: a 10 ms rise, the decay, and a 20 ms fall to zero that avoids a click
            // at the cut. In a 0.06 s tone the fall has reached one half at 0.05 s.
            float env =
                std::min(1.0f, t / 0.01f) * std::exp(-t * decay) * std::min(1.0f, (seconds - t) / 0.02f);
            float p = 2 * kPi * freq * t;
            float v = std::sin(p) + shape * (std::sin(3 * p) / 9 + std::sin(5 * p) / 25);
            return gain * env * v;
        },
        wrap);
}

// Glides in a straight line from `f0` to `f1` while fading out. The lambda is mutable because it
// advances its own copy of `phase`.
void Sweep(Buffer& b, float start, float seconds, float f0, float f1, float gain) {
    float phase = 0;
    Add(b, start, seconds, [=](float t) mutable {
        float f = f0 + (f1 - f0) * t / seconds;
        // The phase is summed step by step because the frequency moves. Using sin(2 pi f t) with
        // the changing f would make the pitch glide twice as fast as intended.
        phase += 2 * kPi * f / kSampleRate;
        float env = std::min(1.0f, t / 0.005f) * (1 - t / seconds);
        return gain * env * std::sin(phase);
    });
}

void Thump(Buffer& b, float start, float gain, uint32_t seed) {
    Noise noise(seed);
    Resonator low;
    Add(b, start, 0.25f, [=](float t) mutable {
        // The envelope has dropped to exp(-7), about 0.001, after 0.25 s, so the end needs no
        // extra fade.
        float env = std::exp(-t * 28);
        // The phase (90 - 40t)t means a pitch of 90 - 80t, falling from 90 to 70 Hz. The filtered
        // noise on top gives the knock its body.
        return gain * env * (std::sin(2 * kPi * (90 - 40 * t) * t) + 3 * low(noise(), 300, 200));
    });
}

// Gains matter relative to one another within a style, since the result is normalised afterwards.
// An unknown style leaves the buffer silent and clears `ok`.
void Effect(Buffer& b, const std::string& style, bool& ok) {
    float len = static_cast<float>(b.size()) / kSampleRate;
    if (style == "click") {
        Tone(b, 0, len, 1800, 0.6f, 60);
        Tone(b, 0, len, 620, 0.8f, 30);
    } else if (style == "double-blip") {
        Tone(b, 0, 0.06f, 1500, 1, 40);
        Tone(b, 0.08f, 0.07f, 2000, 1, 40);
    } else if (style == "pop") {
        Sweep(b, 0, len, 420, 140, 1);
    } else if (style == "fall") {
        Sweep(b, 0, len, 900, 280, 1);
    } else if (style == "creak") {
        Noise noise(3);
        Resonator body;
        float phase = 0;
        // Capturing by reference is fine here because Add has finished before the noise, filter
        // and phase go out of scope.
        Add(b, 0, 0.9f, [&](float t) {
            float f = 180 + 60 * std::sin(2 * kPi * 1.7f * t) + 40 * t;
            phase += f / kSampleRate;
            // Here `phase` counts whole cycles, not radians, so its fraction gives the saw
            // directly: 0.25 becomes -0.5.
            float saw = 2 * (phase - std::floor(phase)) - 1;
            float grit = 0.5f + 0.5f * std::sin(2 * kPi * 23 * t);
            float env = std::min(1.0f, t / 0.05f) * std::min(1.0f, (0.9f - t) / 0.1f);
            return env * (0.5f * saw * grit + body(noise(), 900, 300) * 2);
        });
        // Falls 0.05 s after the creak has faded out. A buffer shorter than 1.2 s cuts its end.
        Thump(b, 0.95f, 1.4f, 4);
    } else if (style == "steps") {
        // Steps fall at 0.05, 0.45, 0.85 and 1.25 s, with a different seed each so that they don't
        // sound identical.
        for (int i = 0; i < 4; ++i) Thump(b, 0.05f + i * 0.4f, 1, 10 + i);
    } else if (style == "heartbeat") {
        Tone(b, 0.0f, 0.16f, 62, 1, 22);
        Tone(b, 0.0f, 0.05f, 124, 0.3f, 60);
        Tone(b, 0.28f, 0.14f, 52, 0.8f, 26);
    } else if (style == "slide") {
        Noise noise(9);
        Resonator band;
        Add(b, 0, 0.5f, [&](float t) {
            // Half a sine wave: silent at both ends and loudest in the middle, reaching zero just
            // as the closing thump starts.
            float env = std::sin(kPi * t / 0.5f);
            return env * band(noise(), 1200 + 800 * t, 700) * 3;
        });
        Thump(b, 0.5f, 0.6f, 12);
    } else if (style == "sting") {
        for (float f : {311.1f, 440.0f, 466.2f, 659.3f}) {
            Add(b, 0, len, [=](float t) {
                float vib = 1 + 0.01f * std::sin(2 * kPi * 6 * t);
                float env = std::min(1.0f, t / 0.02f) * std::exp(-t * 2.2f);
                return 0.4f * env * std::sin(2 * kPi * f * vib * t);
            });
        }
        Noise noise(21);
        Add(b, 0, len, [&](float t) { return 0.3f * std::exp(-t * 5) * noise(); });
    } else {
        ok = false;
    }
}

// A murmur of syllables: pulse train at `pitch` through two vowel formants that move each syllable.
void Voice(Buffer& b, const std::string& style, bool& ok) {
    // A pitch of 0 stands for an unknown style.
    float pitch = style == "low" ? 105.0f : style == "high" ? 255.0f : 0.0f;
    if (pitch == 0) {
        ok = false;
        return;
    }
    static const float vowels[][2] = {{800, 1200}, {400, 2000}, {300, 2300}, {500, 900}, {350, 800}};
    const float syllable = 0.19f;
    Resonator f1, f2;
    float phase = 0;
    float len = static_cast<float>(b.size()) / kSampleRate;
    Add(b, 0, len, [&](float t) {
        int s = static_cast<int>(t / syllable);
        float in = std::fmod(t, syllable) / syllable;
        // Picks the vowel pairs in a scattered order: syllables 0 to 4 start at rows 0, 3, 2, 0
        // and 4. Each glides towards the row after its own, wrapping from 4 to 0.
        const float* v = vowels[(s * 3 + (s / 2)) % 5];
        const float* w = vowels[(s * 3 + (s / 2) + 1) % 5];
        float a = v[0] + (w[0] - v[0]) * in, c = v[1] + (w[1] - v[1]) * in;
        float contour = 1 + 0.12f * std::sin(2 * kPi * t / len) - 0.08f * t / len;
        phase += pitch * contour / kSampleRate;
        // The pulse is on for the first 8% of each cycle, which gives the resonators many
        // harmonics to pick from.
        float pulse = phase - std::floor(phase) < 0.08f ? 1.0f : 0.0f;
        bool pause = s % 5 == 4;
        // Reaches zero at both ends of a syllable, which hides the formants' jump to the next row.
        // Every fifth syllable is silent, as a pause between words.
        float env = pause ? 0 : std::sin(kPi * in);
        float tail = std::min(1.0f, (len - t) / 0.05f);
        return tail * env * (f1(pulse, a, 90) + 0.6f * f2(pulse, c, 120));
    });
}

// The looping styles pass `wrap` for their notes, so tails cross into the start; the jingle leaves
// it off.
void Music(Buffer& b, const std::string& style, bool& ok) {
    float len = static_cast<float>(b.size()) / kSampleRate;
    if (style == "title") {
        // A minor: Am F C E, one bar of 4 s each, pad plus a falling arpeggio.
        const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 55, 64}, {52, 56, 59}};
        for (int bar = 0; bar < 4; ++bar) {
            // Pads sound an octave below the listed notes and last 0.4 s into the next bar, the
            // last one into the first.
            for (int n : chords[bar]) Tone(b, bar * 4.0f, 4.4f, Frequency(n - 12), 0.25f, 0.4f, true, 1);
            for (int k = 0; k < 8; ++k) {
                // In the first bar this gives 69, 76, 60, 69, 88, 72, 81 and 88: the chord's notes
                // out of order, an octave higher from the fifth on, with every third one dropped
                // an octave.
                int note = chords[bar][(k * 2) % 3] + (k < 4 ? 12 : 24) - (k % 3 == 2 ? 12 : 0);
                Tone(b, bar * 4.0f + k * 0.5f, 1.4f, Frequency(note), 0.22f, 3.0f, true);
            }
        }
    } else if (style == "ambient") {
        // Every partial makes whole cycles in the 16 s loop, so the drone joins without a click.
        Add(b, 0, len, [=](float t) {
            float swell = 0.7f + 0.3f * std::sin(2 * kPi * t / len * 2);
            return swell * (0.35f * std::sin(2 * kPi * 55 * t) + 0.2f * std::sin(2 * kPi * 82.5f * t) +
                            0.08f * std::sin(2 * kPi * 110.625f * t));
        });
        const float times[] = {1.0f, 3.5f, 4.2f, 7.8f, 10.5f, 11.1f, 14.0f};
        const int notes[] = {76, 75, 81, 72, 77, 76, 70};
        // The note at 14 s lasts 3 s, so in a 16 s loop its last second sounds at the beginning.
        for (int i = 0; i < 7; ++i) Tone(b, times[i], 3.0f, Frequency(notes[i]), 0.16f, 1.4f, true);
    } else if (style == "tension") {
        // Forty notes 0.2 s apart fill 8 s; the lower note 38 on every fourth marks the beat.
        for (int k = 0; k < 40; ++k)
            Tone(b, k * 0.2f, 0.18f, Frequency(k % 4 == 0 ? 38 : 45), 0.45f, 12, true, 1);
        const int figure[] = {57, 58, 60, 61, 63, 64, 66, 67};
        for (int k = 0; k < 8; ++k) Tone(b, 4 + k * 0.5f, 0.6f, Frequency(figure[k]), 0.2f, 3, true, 1);
        for (int k = 0; k < 4; ++k) Tone(b, k * 2.0f, 0.3f, Frequency(81), 0.12f, 8, true);
    } else if (style == "jingle") {
        // Played once: C F G C, ringing out before the end.
        const int chords[4][3] = {{60, 64, 67}, {60, 65, 69}, {62, 67, 71}, {64, 67, 72}};
        for (int i = 0; i < 4; ++i) {
            float start = i * 1.1f;
            float length = i == 3 ? len - start : 1.3f;  // the last chord rings to the end
            for (int n : chords[i]) Tone(b, start, length, Frequency(n), 0.3f, i == 3 ? 1.2f : 2.5f);
        }
    } else {
        ok = false;
    }
}

void Normalise(Buffer& b, float peak) {
    float loudest = 0;
    for (float v : b) loudest = std::max(loudest, std::fabs(v));
    // A silent or empty buffer is left alone, as there is nothing to scale and the division would
    // be by zero.
    if (loudest <= 0) return;
    for (float& v : b) v *= peak / loudest;
}

}  // namespace

// Starts from silence, lets the painter of the row's kind add to it, then scales the sum to that
// kind's peak. A style the painter refuses is reported here, so no half-made buffer is returned.
std::optional<std::vector<float>> SynthesizeSound(const ManifestEntry& entry, std::string& error) {
    Buffer b(static_cast<size_t>(std::lround(entry.seconds * kSampleRate)), 0.0f);
    bool ok = true;
    if (entry.kind == "effect") {
        Effect(b, entry.style, ok);
    } else if (entry.kind == "voice") {
        Voice(b, entry.style, ok);
    } else if (entry.kind == "music") {
        Music(b, entry.style, ok);
    } else {
        error = "unknown sound kind '" + entry.kind + "'";
        return std::nullopt;
    }
    if (!ok) {
        error = "unknown style '" + entry.style + "' for kind '" + entry.kind + "'";
        return std::nullopt;
    }
    Normalise(b, entry.kind == "music" ? kMusicPeak : kEffectPeak);
    return b;
}

// A file that fails to open is not tested at once: writes to a failed stream do nothing, and the
// final flush reports it along with a full disk.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    // Bytes are put out lowest first by hand, as the format demands, whatever the machine's own
    // byte order.
    auto u32 = [&out](uint32_t v) {
        const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out.write(bytes, 4);
    };
    auto u16 = [&out](uint16_t v) {
        const char bytes[2] = {char(v), char(v >> 8)};
        out.write(bytes, 2);
    };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's header, then the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    // Bytes per second: one channel of two bytes, so 88200 at 44100 Hz.
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // Clamping comes before the cast, because a value beyond 1 would not fit 16 bits. 1 becomes
    // 32767 and -1 becomes -32767.
    for (float v : samples)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
    return static_cast<bool>(out.flush());
}

}  // namespace lf::gen
