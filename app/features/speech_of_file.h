// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speech of a film's sound track read from the file: the speech reader (speech_reader.h) fed
// by the file's sound, decoded for analysis at kSpeechSampleRate, mono.

#include "media/analysis_audio.h"
#include "speech/speech_reader.h"

#include <functional>
#include <optional>
#include <string>

namespace cuemender {

// Reads the first sound track of `path` (see ReadSpeech in speech_reader.h). Throws Error when the
// file has no sound or cannot be read.
std::optional<SpeechTrack> ReadSpeechOfFile(const std::string& path,
                                            const std::function<bool(double fraction)>& progress,
                                            const std::function<void(const SpeechBlock&)>& onBlock = {});

// The same for a reader already open at kSpeechSampleRate, mono, from where it stands. A read
// error stops the reading and is thrown here, on the caller's thread.
std::optional<SpeechTrack> ReadSpeech(media::AnalysisAudio& audio, const std::function<bool(double fraction)>& progress,
                                      const std::function<void(const SpeechBlock&)>& onBlock = {});

// Whether the file has a sound track the analysis can open.
bool HasSound(const std::string& path);

}  // namespace cuemender
