// keyvanectl export: writes a profile with its key assignments and macros to an exchange file.
#include <cstdio>

#include "app/ctl/commands/ExchangeReport.h"
#include "app/keys/ProfileBook.h"
#include "app/keys/ProfileExchange.h"
#include "app/store/DataStore.h"

namespace {

int RunExport(const CtlOptions& options) {
  int profile = 0;
  if (options.arguments.size() != 2 || !CtlParseId(options.arguments[0], profile)) {
    CtlFail("export takes a PROFILE_ID and a FILE");
    return 2;
  }
  CtlModel model;
  if (!CtlOpenModelStore(model)) return 1;
  AssignmentObserver observer;  // nothing changes that the running program must pick up
  ProfileBook book(DataStore::Instance(), observer, CtlLanguage());
  if (!book.Load()) return CtlFail("the database holds no profile and none could be made");
  const std::filesystem::path file = options.arguments[1];
  const ExchangeResult result =
      ExportProfileFile(DataStore::Instance(), profile, CtlLanguage(), file);
  if (!result.Done()) return CtlRefuseExchange(result);
  std::printf("exported profile %d to %s\n", profile, file.string().c_str());
  return 0;
}

const CtlCommandRegistration registration({"export", "PROFILE_ID FILE",
                                           "write a profile, its keys and macros to a profile file",
                                           &RunExport});

}  // namespace
