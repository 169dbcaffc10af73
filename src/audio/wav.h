#pragma once
// Sounds written out as WAV files, for listening to what the synthesis makes
// (`quillon --sound-sheet DIR`) and for checking its levels: the game itself
// never reads or writes a sound file, every sound is made in memory.
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

namespace quillon {

// 16-bit PCM stereo; samples beyond full scale are clamped. False if the file cannot be written.
bool write_wav(const std::string& path, const std::vector<float>& stereo, int rate = 44100);

// Writes every sound of the mixer as DIR/<name>.wav (making DIR if need be) and
// prints one line per file with its peak and RMS in dBFS and its RMS through a
// phone speaker's high-pass, with what that takes away. Returns the number of
// files written, or -1 if any could not be.
int write_sound_sheet(const Mixer& mixer, const std::string& dir);

}  // namespace quillon
