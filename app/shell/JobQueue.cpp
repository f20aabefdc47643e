/*
 * A first-in, first-out queue of job codes shared between threads, every operation taken under
 * mutex_. Each entry records its code, whether a busy dialog waits on it and whether it has
 * started. The "UnlessWaiting" variants refuse a code already queued but not yet started. The
 * busy-dialog variants close any dialog held before taking the new one, so at most one is held.
 * StartFront marks the front as started; RemoveFront drops it and closes the dialog if that job
 * had one.
 */
#include "app/shell/JobQueue.h"

#include "app/shell/WaitDlg.h"

void JobQueue::Append(int code) {
  std::lock_guard lock(mutex_);
  jobs_.push_back({code, false, false});
}

bool JobQueue::AppendUnlessWaiting(int code) {
  std::lock_guard lock(mutex_);
  // A started job with the same code does not block, so a job can be queued again while it runs.
  for (const Job& job : jobs_)
    if (job.code == code && !job.started) return false;
  jobs_.push_back({code, false, false});
  return true;
}

void JobQueue::AppendWithBusyDialog(int code, WaitDlg* dialog) {
  std::lock_guard lock(mutex_);
  CloseBusyDialogLocked();
  busy_dialog_ = dialog;
  jobs_.push_back({code, true, false});
}

bool JobQueue::AppendWithBusyDialogUnlessWaiting(int code, WaitDlg* dialog) {
  std::lock_guard lock(mutex_);
  for (const Job& job : jobs_)
    if (job.code == code && !job.started) return false;
  CloseBusyDialogLocked();
  busy_dialog_ = dialog;
  jobs_.push_back({code, true, false});
  return true;
}

// Returns a copy, so the caller keeps a consistent value after the lock is released.
std::optional<JobQueue::Job> JobQueue::Front() const {
  std::lock_guard lock(mutex_);
  if (jobs_.empty()) return std::nullopt;
  return jobs_.front();
}

std::optional<JobQueue::Job> JobQueue::StartFront() {
  std::lock_guard lock(mutex_);
  if (jobs_.empty()) return std::nullopt;
  // Marked before the copy is made, so from now on the same code can be queued again behind it.
  jobs_.front().started = true;
  return jobs_.front();
}

void JobQueue::RemoveFront() {
  std::lock_guard lock(mutex_);
  if (jobs_.empty()) return;
  // A busy dialog waits for its job: it closes however the job ends, run or dropped, or it
  // would cover the window forever.
  if (jobs_.front().busy_dialog) CloseBusyDialogLocked();
  jobs_.pop_front();
}

bool JobQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return jobs_.empty();
}

std::vector<int> JobQueue::Codes() const {
  std::lock_guard lock(mutex_);
  std::vector<int> codes;
  for (const Job& job : jobs_)
    codes.push_back(job.code);
  return codes;
}

void JobQueue::CloseBusyDialog() {
  std::lock_guard lock(mutex_);
  CloseBusyDialogLocked();
}

void JobQueue::ForgetBusyDialog(WaitDlg* dialog) {
  std::lock_guard lock(mutex_);
  // Only the dialog still held is dropped; a newer one set meanwhile stays.
  if (busy_dialog_ == dialog) busy_dialog_ = nullptr;
}

WaitDlg* JobQueue::BusyDialog() const {
  std::lock_guard lock(mutex_);
  return busy_dialog_;
}

void JobQueue::CloseBusyDialogLocked() {
  // Held under the lock, so the UI thread cannot delete the dialog while it is being closed.
  if (busy_dialog_) busy_dialog_->Close();
  // The pointer is cleared whether or not a dialog was held.
  busy_dialog_ = nullptr;
}
