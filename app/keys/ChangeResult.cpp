/*
 * Maps each change outcome to the text and caption numbers of the message the program shows; both
 * accessors look the pair up again on each call.
 */
#include "app/keys/ChangeResult.h"

#include "app/shell/DefaultNames.h"

namespace {

// The database did not take a change; what it held stays.
constexpr int kTextNotSaved = 970;
constexpr int kTextNotSavedCaption = 971;

struct Message {
  int text;
  int caption;
};

Message MessageOf(ChangeResult::Status status) {
  switch (status) {
    case ChangeResult::Status::FnKey:
      return {365, 366};
    case ChangeResult::Status::TooManyAssignments:
      return {371, 372};
    case ChangeResult::Status::TooManyProfiles:
      return {295, kTextProfileWord};
    case ChangeResult::Status::NameRefused:
      return {330, 33};
    case ChangeResult::Status::StoreFailed:
      return {kTextNotSaved, kTextNotSavedCaption};
    // Done, NoKey, NameTooLong, LastProfile and NoSuchProfile land here, so they show no message.
    default:
      return {0, 0};
  }
}

}  // namespace

int ChangeResult::MessageText() const {
  return MessageOf(status).text;
}

int ChangeResult::CaptionText() const {
  return MessageOf(status).caption;
}
