// Synthesized sounds of the sample content: short effects, voice-like murmurs and looping music, all
// mono at 44.1 kHz and normalised well below full scale so that none startles.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/gen/Manifest.h"

namespace lf::gen {

inline constexpr int kSampleRate = 44100;
// Loudest sample of any generated sound, as a fraction of full scale.
inline constexpr float kEffectPeak = 0.35f;
inline constexpr float kMusicPeak = 0.3f;

// The samples of `entry` (length = its listed seconds), or nullopt with `error` for an unknown style.
std::optional<std::vector<float>> SynthesizeSound(const ManifestEntry& entry, std::string& error);

// Writes 16-bit PCM mono RIFF WAVE. False when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate = kSampleRate);

}  // namespace lf::gen
