/*
 * Holds the counts of one play under an index, with plain getters and setters and conversions that
 * throw instead of returning.
 */
#pragma once
#include <cstdint>
#include <stdexcept>

namespace QV::Gameplay::Managers {

// A tally record whose conversions were never settled. Nothing creates one;
// the conversions fail loudly so nobody mistakes them for real figures.
class ScoreManager {
public:
  ScoreManager() = default;

  // Being a logic_error, it is also caught by handlers for std::exception.
  class NotImplementedError : public std::logic_error {
  public:
    explicit NotImplementedError(const char* what) : std::logic_error(what) {}
  };

  class ScoreRecord {
  public:
    // The index has no setter, so it stays as given here; the counts start at zero and the record
    // as not played.
    explicit ScoreRecord(int32_t index) : index_(index) {}

    int32_t Index() const { return index_; }
    bool IsPlayed() const { return isPlayed_; }
    // Independent of the counts: setting one of them does not mark the record as played.
    void SetIsPlayed(bool v) { isPlayed_ = v; }
    int32_t Perfect() const { return perfect_; }
    void SetPerfect(int32_t v) { perfect_ = v; }
    int32_t Marvelous() const { return marvelous_; }
    void SetMarvelous(int32_t v) { marvelous_ = v; }
    int32_t Good() const { return good_; }
    void SetGood(int32_t v) { good_ = v; }
    int32_t Bad() const { return bad_; }
    void SetBad(int32_t v) { bad_ = v; }
    int32_t Miss() const { return miss_; }
    void SetMiss(int32_t v) { miss_ = v; }

    // A conversion that gets a real body must lose [[noreturn]], since returning from such a
    // function is undefined behaviour.
    [[noreturn]] float ToScore() const;
    [[noreturn]] int32_t ToResultLevel() const;
    [[noreturn]] float ToAcc() const;
    [[noreturn]] float ToFixedScore() const;
    [[noreturn]] int32_t ToCombo(bool b) const;

  private:
    int32_t index_ = 0;
    bool isPlayed_ = false;
    int32_t perfect_ = 0;
    int32_t marvelous_ = 0;
    int32_t good_ = 0;
    int32_t bad_ = 0;
    int32_t miss_ = 0;
  };
};

}  // namespace QV::Gameplay::Managers
