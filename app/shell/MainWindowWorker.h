#pragma once

#include <chrono>

#include "app/shell/CThreadBasic.h"
#include "app/shell/JobQueue.h"
#include "platform/Windows.h"

// What the worker asks of the window it serves. Every call comes on the worker thread.
class JobRunner {
 public:
  virtual ~JobRunner() = default;
  // Runs one of the jobs that need no keyboard (JobRunsWithoutKeyboard).
  virtual void RunJobWithoutKeyboard(int code) = 0;
  // Whether a keyboard is there to run the other jobs.
  virtual bool KeyboardReady() const = 0;
  // Runs a job that needs the keyboard.
  virtual void RunKeyboardJob(int code) = 0;
  // A keyboard job starts (true) or ended (false): the window stays disabled meanwhile.
  virtual void SetBusy(bool busy) = 0;
  // The queue is empty: one frame of live colours, when an effect streams them.
  virtual void RunLiveFrame() {}
};

// The main window's worker: one thread that takes the queued jobs one at a time, a cycle every
// 16 ms, so every lengthy exchange with the keyboard runs while the window stays responsive.
//
// Threads: Queue and QueueWithBusyDialog run on the UI thread; Cycle runs on the worker (or on
// the test's thread when the thread is not started). The queue is locked, never while a job runs.
class MainWindowWorker : private CThreadBasic {
 public:
  // How long the worker waits after closing the busy dialog, so it is gone before the window is
  // enabled again.
  static constexpr std::chrono::milliseconds kBusyDialogCloseWait{100};

  explicit MainWindowWorker(JobRunner& runner);
  // Waits for the thread; the runner must stop the worker before it goes away.
  ~MainWindowWorker() override;

  // Starts the thread.
  void Start();
  using CThreadBasic::IsRunning;
  using CThreadBasic::Join;
  using CThreadBasic::Stop;

  // Appends a job.
  void Queue(int code);
  // Appends a job unless one of the same code is waiting to start; true when it was appended.
  bool QueueUnlessWaiting(int code) { return jobs_.AppendUnlessWaiting(code); }
  // Appends a job behind the busy dialog, shown modally over `owner` until the worker closes it.
  // Returns the dialog's close code, -1 when no dialog could be shown (the job runs anyway).
  int QueueWithBusyDialog(int code, platform::WindowId owner);
  // The same unless a job of the same code waits to start (a value stored now goes out with it):
  // then no dialog is shown and kAlreadyWaiting is returned.
  static constexpr int kAlreadyWaiting = -2;
  int QueueWithBusyDialogUnlessWaiting(int code, platform::WindowId owner);
  const JobQueue& Jobs() const { return jobs_; }

  // One cycle: runs the first job, if any, and removes it; with none, one live colour frame.
  void Cycle();

 private:
  void Run() override { Cycle(); }
  void RunJob(const JobQueue::Job& job);

  JobRunner& runner_;
  JobQueue jobs_;
  bool first_refresh_done_ = false;  // worker only
};
