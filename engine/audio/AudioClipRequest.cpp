/*
 * Loads audio clips on a background thread and hands the results back on the main thread. Get
 * turns an address into a Job and submits it; the worker reads and decodes the file into that Job,
 * and CompletePending or WaitForCompletion later moves the result into the request and runs its
 * callback. Job and request are separate objects, and the finished flag, written and read under
 * the loader's mutex, marks the moment the Job passes from the worker to the main thread.
 */
#include "engine/audio/AudioClipRequest.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"

namespace qv {

// Everything the worker reads and writes. It holds no pointer back to the
// request, so the worker never touches anything the game can see.
struct AudioClipRequest::Job {
  std::string path;
  std::string name;
  AudioType type = AudioType::UNKNOWN;
  std::string addressError;  // set when the address itself is unusable
  // Guarded by the loader's mutex. The worker fills in result, error and clip without the lock, so
  // they may be read only after this has been seen true under it.
  bool finished = false;
  Result result = Result::InProgress;
  std::string error;
  std::shared_ptr<AudioClip> clip;
};

namespace {

// One background thread that reads and decodes clips in request order.
class ClipLoader {
public:
  static ClipLoader& Get() {
    static ClipLoader loader;
    return loader;
  }

  void Submit(std::shared_ptr<AudioClipRequest::Job> job,
              std::shared_ptr<AudioClipRequest> request) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(job);
      // The thread starts with the first request, so a program that loads nothing this way never
      // has one.
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    // The list holds a reference to the request, so it lives until completion even if the game
    // drops its own pointer.
    pending_.push_back({std::move(job), std::move(request)});
    wake_.notify_one();
  }

  // Main thread: hands back the requests whose jobs are done, in order.
  template <typename F>
  void TakeFinished(F&& complete) {
    if (pending_.empty()) return;
    // Finished entries are moved out first and completed after the lock is released. A callback
    // may start another request, which takes the same mutex and adds to pending_, so running it
    // inside the loop would deadlock.
    std::vector<Pending> ready;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->job->finished) {
          ready.push_back(std::move(*it));
          it = pending_.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (Pending& p : ready) complete(*p.request, *p.job);
  }

  // Jobs run in order, so this also waits for the ones queued earlier. The caller must keep the
  // job alive meanwhile.
  void Wait(const AudioClipRequest::Job& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return job.finished; });
  }

  // Main thread: stops tracking a request completed by WaitForCompletion.
  void Forget(const AudioClipRequest::Job* job) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (it->job.get() == job) {
        pending_.erase(it);
        return;
      }
    }
  }

  // The worker ends the job it is on before join returns; jobs still queued are dropped.
  ~ClipLoader() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

private:
  struct Pending {
    std::shared_ptr<AudioClipRequest::Job> job;
    std::shared_ptr<AudioClipRequest> request;
  };

  void Run() {
    for (;;) {
      std::shared_ptr<AudioClipRequest::Job> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        // Checked before the queue, so shutdown does not wait for the remaining jobs.
        if (stop_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      try {
        // Runs without the lock, so the main thread can submit and poll during a long decode.
        Work(*job);
      } catch (const std::exception& e) {
        // A song too big for memory must fail its request, not the game.
        job->clip.reset();
        job->result = AudioClipRequest::Result::DataProcessingError;
        job->error = std::string("cannot decode '") + job->name + "': " + e.what();
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set after failures too; otherwise Wait would block for good on a job that threw.
        job->finished = true;
      }
      done_.notify_all();
    }
  }

  static void Work(AudioClipRequest::Job& job) {
    using R = AudioClipRequest::Result;
    // Bad addresses travel through the queue as well, so their failure arrives in the same way and
    // order as the others.
    if (!job.addressError.empty()) {
      job.result = R::ConnectionError;
      job.error = job.addressError;
      return;
    }
    std::error_code ec;
    // Opening a folder as a file can succeed on some platforms, so it is ruled out first. With the
    // error code overload a missing path gives false instead of throwing, and the open below
    // reports the reason.
    if (std::filesystem::is_directory(job.path, ec)) {
      job.result = R::ConnectionError;
      job.error = "cannot open " + job.path + ": it is a folder";
      return;
    }
    std::ifstream in(job.path, std::ios::binary);
    if (!in) {
      job.result = R::ConnectionError;
      job.error = "cannot open " + job.path + ": " + std::strerror(errno);
      return;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
      job.result = R::ConnectionError;
      job.error = "cannot read " + job.path;
      return;
    }
    DecodeResult decoded =
        AudioDecoder::DecodeMemory(bytes.data(), bytes.size(), job.type, job.name);
    if (!decoded) {
      job.result = R::DataProcessingError;
      job.error = decoded.error;
      return;
    }
    job.result = R::Success;
    job.clip = std::move(decoded.clip);
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<std::shared_ptr<AudioClipRequest::Job>> queue_;
  std::thread thread_;
  bool stop_ = false;
  // Main thread only.
  std::deque<Pending> pending_;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "file:///a%20b.ogg" or "file://localhost/..." to a path; nullopt for other
// hosts, broken escapes, or an escaped NUL that would cut the path short.
std::optional<std::string> PathFromFileUri(const std::string& uri) {
  std::string rest = uri.substr(7);
  size_t slash = rest.find('/');
  if (slash == std::string::npos) return std::nullopt;
  std::string host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  std::string out;
  for (size_t i = slash; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      out += rest[i];
      continue;
    }
    // An escape needs two more characters, so a path ending in "%2" is rejected.
    if (i + 2 >= rest.size()) return std::nullopt;
    int hi = HexDigit(rest[i + 1]), lo = HexDigit(rest[i + 2]);
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::string FileNameWithoutExtension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  // Cuts at the last dot only, "song.mix.ogg" giving "song.mix"; a name that starts with its only
  // dot is kept whole.
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

}  // namespace

AudioClipRequest::AudioClipRequest(std::string uri, AudioType type)
    : uri_(std::move(uri)), type_(type) {}

std::shared_ptr<AudioClipRequest> AudioClipRequest::Get(const std::string& uri, AudioType type) {
  // The audio system's frame hook is what completes requests.
  AudioSystem::Get();
  auto request = std::make_shared<AudioClipRequest>(uri, type);
  auto job = std::make_shared<Job>();
  job->type = type;
  size_t scheme = uri.find("://");
  if (scheme != std::string::npos && uri.compare(0, 7, "file://") != 0) {
    job->addressError = "only file addresses can be loaded: " + uri;
  } else if (scheme != std::string::npos) {
    std::optional<std::string> path = PathFromFileUri(uri);
    if (path)
      job->path = *path;
    else
      job->addressError = "malformed file address: " + uri;
  } else if (uri.empty()) {
    job->addressError = "empty address";
  } else {
    job->path = uri;
  }
  job->name = FileNameWithoutExtension(job->path);
  request->job_ = job;
  ClipLoader::Get().Submit(job, request);
  return request;
}

void AudioClipRequest::Complete(Job& job) {
  // A callback may wait for a request that TakeFinished has already collected; that request then
  // comes through here twice, and the second pass must do nothing.
  if (isDone()) return;
  result_ = job.result;
  error_ = job.error;
  clip_ = std::move(job.clip);
  // Drops the request's own reference, so the caller has to hold another for as long as it uses
  // the job.
  job_.reset();
  if (result_ != Result::Success)
    Debug::LogWarning("audio: request for " + uri_ + " failed (" + ResultName(result_) +
                      "): " + error_);
  if (callback_) {
    // Moved out before the call so that the callback runs once and what it captured is released
    // afterwards.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    callback(*this);
  }
}

// Holds one callback: a later one replaces an earlier one that has not run. On a finished request
// it runs immediately, inside this call.
void AudioClipRequest::OnCompleted(std::function<void(AudioClipRequest&)> callback) {
  if (!callback) return;
  if (isDone()) {
    callback(*this);
    return;
  }
  callback_ = std::move(callback);
}

void AudioClipRequest::WaitForCompletion() {
  if (isDone() || !job_) return;
  // This copy keeps the job alive while Complete resets job_.
  std::shared_ptr<Job> job = job_;
  ClipLoader::Get().Wait(*job);
  // Removes the entry so that the next CompletePending does not process the request again.
  ClipLoader::Get().Forget(job.get());
  Complete(*job);
}

void AudioClipRequest::CompletePending() {
  ClipLoader::Get().TakeFinished(
      [](AudioClipRequest& request, Job& job) { request.Complete(job); });
}

const char* AudioClipRequest::ResultName(Result r) {
  switch (r) {
    case Result::InProgress: return "in progress";
    case Result::Success: return "success";
    case Result::ConnectionError: return "connection error";
    case Result::ProtocolError: return "protocol error";
    case Result::DataProcessingError: return "data processing error";
  }
  return "unknown";
}

}  // namespace qv
