#pragma once

// The outcome of a change to the key assignments or the profiles. A refusal names the message the
// program shows for it (a text number and a caption number), or 0 when it shows none.
struct ChangeResult {
  enum class Status {
    Done,
    FnKey,               // the Fn key cannot be reassigned
    TooManyAssignments,  // the profile holds the most assignments it may
    NoKey,               // no key is selected
    TooManyProfiles,     // the most profiles there may be exist already
    NameRefused,         // empty, or holding a blocked word
    NameTooLong,
    LastProfile,  // the last profile cannot be deleted
    NoSuchProfile,
    StoreFailed,  // the database did not take the change; it holds what it held
  };

  Status status = Status::Done;
  // What the change made: the new key_id (0 when the row was removed), the added or new current
  // profile.
  int id = 0;

  bool Done() const { return status == Status::Done; }
  int MessageText() const;
  int CaptionText() const;
};

// The longest profile name the editor takes.
constexpr int kMaxProfileNameLength = 10;
// The most profiles there may be.
constexpr int kMaxProfiles = 200;
