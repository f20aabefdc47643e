#include "app/shell/MainWindowWorker.h"

#include <memory>

#include "app/shell/JobCodes.h"
#include "app/shell/WaitDlg.h"
#include "platform/Backend.h"
#include "platform/Clock.h"

MainWindowWorker::MainWindowWorker(JobRunner& runner) : runner_(runner) {}

MainWindowWorker::~MainWindowWorker() {
  // Run must not outlive the queue it uses.
  if (IsRunning()) Stop();
  Join();
}

void MainWindowWorker::Start() {
  CThreadBasic::Start(kDefaultPeriodMs, true);
}

void MainWindowWorker::Queue(int code) {
  jobs_.Append(code);
}

int MainWindowWorker::QueueWithBusyDialog(int code, platform::WindowId owner) {
  auto dialog = std::make_unique<WaitDlg>();
  if (!dialog->CreateOver(owner)) {
    Queue(code);
    return -1;
  }
  jobs_.AppendWithBusyDialog(code, dialog.get());
  const int result = dialog->Run();
  jobs_.ForgetBusyDialog(dialog.get());
  return result;
}

int MainWindowWorker::QueueWithBusyDialogUnlessWaiting(int code, platform::WindowId owner) {
  auto dialog = std::make_unique<WaitDlg>();
  if (!dialog->CreateOver(owner)) return QueueUnlessWaiting(code) ? -1 : kAlreadyWaiting;
  // The dialog exists before its job is queued, so the worker always finds it to close.
  if (!jobs_.AppendWithBusyDialogUnlessWaiting(code, dialog.get())) {
    dialog->DestroyWindow();
    return kAlreadyWaiting;
  }
  const int result = dialog->Run();
  jobs_.ForgetBusyDialog(dialog.get());
  return result;
}

void MainWindowWorker::Cycle() {
  if (const auto job = jobs_.StartFront())
    RunJob(*job);
  else
    runner_.RunLiveFrame();
}

void MainWindowWorker::RunJob(const JobQueue::Job& job) {
  if (JobRunsWithoutKeyboard(job.code)) {
    // The first refresh runs once per process, however often it is queued.
    const bool repeated_first_refresh = job.code == kJobFirstRefresh && first_refresh_done_;
    if (job.code == kJobFirstRefresh) first_refresh_done_ = true;
    if (!repeated_first_refresh) runner_.RunJobWithoutKeyboard(job.code);
    jobs_.RemoveFront();
    return;
  }
  if (!runner_.KeyboardReady()) {
    jobs_.RemoveFront();  // closes its busy dialog, if it has one
    return;
  }
  runner_.SetBusy(true);
  runner_.RunKeyboardJob(job.code);
  if (JobClosesBusyDialog(job.code) || job.busy_dialog) {
    jobs_.CloseBusyDialog();
    platform::Get<platform::Clock>().Sleep(kBusyDialogCloseWait);
  }
  runner_.SetBusy(false);
  jobs_.RemoveFront();
}
