#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioType.h"

namespace qv {

// Loads a clip from a file address in the background, the way a web request
// for a song would: the bytes are read and decoded on a worker thread, and
// the request completes on the main thread at the start of a frame, so game
// code only ever sees a finished request between frames.
class AudioClipRequest {
public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

  // uri: "file:///abs/path" (percent-escaped) or a plain path. The request
  // starts at once.
  static std::shared_ptr<AudioClipRequest> Get(const std::string& uri, AudioType type);

  const std::string& uri() const { return uri_; }
  AudioType audioType() const { return type_; }
  bool isDone() const { return result_ != Result::InProgress; }
  float progress() const { return isDone() ? 1.0f : 0.0f; }
  Result result() const { return result_; }
  // Empty on success.
  const std::string& error() const { return error_; }
  // The decoded clip on success, nullptr otherwise.
  std::shared_ptr<AudioClip> clip() const { return clip_; }

  // Called on the main thread when the request completes; at once if it
  // already has.
  void OnCompleted(std::function<void(AudioClipRequest&)> callback);

  // For tools and tests without a running frame loop: waits for the worker
  // and completes this request on the calling (main) thread.
  void WaitForCompletion();

  // The BeginFrame side: completes every request whose work is finished.
  static void CompletePending();
  static const char* ResultName(Result r);

  struct Job;
  explicit AudioClipRequest(std::string uri, AudioType type);

private:
  void Complete(Job& job);

  std::string uri_;
  AudioType type_;
  Result result_ = Result::InProgress;
  std::string error_;
  std::shared_ptr<AudioClip> clip_;
  std::function<void(AudioClipRequest&)> callback_;
  std::shared_ptr<Job> job_;
};

}  // namespace qv
