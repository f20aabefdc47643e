#include "platform/linux/KernelUevent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(KernelUeventTest, ReadsActionSubsystemAndNodeOfKernelMessages) {
  struct Case {
    const char* label;
    std::string message;
    bool parsed;
    const char* action;
    const char* subsystem;
    const char* devname;
  };
  const Case cases[] = {
      {"hidraw arrival",
       "add@/devices/virtual/misc/uhid/0003:1209:0005.0001/hidraw/hidraw0\0ACTION=add\0"
       "DEVPATH=/devices/virtual/misc/uhid/0003:1209:0005.0001/hidraw/hidraw0\0"
       "SUBSYSTEM=hidraw\0MAJOR=245\0MINOR=0\0DEVNAME=hidraw0\0SEQNUM=1510\0"s,
       true, "add", "hidraw", "hidraw0"},
      {"removal without a trailing zero byte",
       "remove@/devices/x/hidraw/hidraw3\0ACTION=remove\0SUBSYSTEM=hidraw\0DEVNAME=hidraw3"s, true,
       "remove", "hidraw", "hidraw3"},
      {"a device without a node", "bind@/devices/x\0ACTION=bind\0SUBSYSTEM=hid\0"s, true, "bind",
       "hid", ""},
      {"the header alone", "change@/devices/x"s, true, "change", "", ""},
      {"udevd's relayed form", "libudev\0\xfe\xed\xca\xfe"s, false, "", "", ""},
      {"no action before the @", "@/devices/x\0SUBSYSTEM=hidraw\0"s, false, "", "", ""},
      {"empty", ""s, false, "", "", ""},
  };
  for (const auto& c : cases) {
    const auto event = platform::ParseKernelUevent(c.message);
    ASSERT_EQ(event.has_value(), c.parsed) << c.label;
    if (!event) continue;
    EXPECT_EQ(event->action, c.action) << c.label;
    EXPECT_EQ(event->subsystem, c.subsystem) << c.label;
    EXPECT_EQ(event->devname, c.devname) << c.label;
  }
}

}  // namespace
