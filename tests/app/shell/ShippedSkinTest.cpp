// The skin folder we ship: every picture the program names, at the size and with the frames the
// controls expect. skins/theme1/pictures.txt lists them; the generator writes it with them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/Folders.h"

namespace {

namespace fs = std::filesystem;

// The skin is read from under KEYVANE_SOURCE_DIR, so these tests check the files in the source
// tree itself and not an installed copy.
const fs::path kSkin = fs::path(KEYVANE_SOURCE_DIR) / "data" / "skins" / "theme1";

// One row of pictures.txt: the pixel size the file must have and how many frames it holds, each
// left at 0 when the row leaves it out or it fails to parse.
struct Listed {
  int width = 0, height = 0, frames = 0;
};

// Maps each listed name to its row. Empty lines and lines starting with '#' are skipped, and a
// name listed twice keeps its last row. If the file cannot be opened the map is empty, which the
// size check in the first test catches. Names must use '/' separators, since they are later looked
// up with generic_string paths.
std::map<std::string, Listed> ListedPictures() {
  std::map<std::string, Listed> pictures;
  std::ifstream file(kSkin / "pictures.txt");
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    Listed listed;
    // Fields are split on whitespace, so a name containing a space is cut there and the rest of
    // the row fails to parse as numbers.
    fields >> name >> listed.width >> listed.height >> listed.frames;
    pictures[name] = listed;
  }
  return pictures;
}

// Reads at most size bytes from the start of the file. The result is shorter when the file is, and
// empty when it is missing, so the callers' length checks cover both a missing and a truncated
// file.
std::string Head(const fs::path& file, size_t size) {
  std::ifstream stream(file, std::ios::binary);
  std::string bytes(size, '\0');
  stream.read(bytes.data(), static_cast<std::streamsize>(size));
  bytes.resize(static_cast<size_t>(stream.gcount()));
  return bytes;
}

// Casting to unsigned char first keeps bytes of 0x80 and above from sign-extending, which would
// spoil the header fields ORed together below.
uint32_t Byte(const std::string& bytes, size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

// Width and height from the file's own header; false when it is not the format its name says.
bool PictureSize(const fs::path& file, int& width, int& height) {
  // 32 bytes cover the PNG and GIF fields read below; the icon directory can be longer, so it is
  // read again once its entry count is known.
  const std::string head = Head(file, 32);
  const std::string extension = file.extension().string();
  // Both the extension and the signature must match, so a GIF renamed to .png fails. The PNG
  // header chunk stores width and then height as big-endian 32-bit values at offsets 16 and 20.
  if (extension == ".png" && head.size() >= 24 && head.starts_with("\x89PNG\r\n\x1A\n")) {
    width = static_cast<int>(Byte(head, 16) << 24 | Byte(head, 17) << 16 | Byte(head, 18) << 8 |
                             Byte(head, 19));
    height = static_cast<int>(Byte(head, 20) << 24 | Byte(head, 21) << 16 | Byte(head, 22) << 8 |
                              Byte(head, 23));
    return true;
  }
  // The GIF screen size is two little-endian 16-bit values at offsets 6 and 8. Only the 89a
  // signature is accepted.
  if (extension == ".gif" && head.size() >= 10 && head.starts_with("GIF89a")) {
    width = static_cast<int>(Byte(head, 6) | Byte(head, 7) << 8);
    height = static_cast<int>(Byte(head, 8) | Byte(head, 9) << 8);
    return true;
  }
  if (extension == ".ico" && head.size() >= 22 && head.starts_with(std::string("\0\0\1\0", 4))) {
    // The largest image of the icon; 0 stands for 256.
    const int count = static_cast<int>(Byte(head, 4) | Byte(head, 5) << 8);
    // The directory is a 6-byte header followed by 16 bytes per image, so a count of 3 reads 6 +
    // 48 = 54 bytes.
    const std::string directory = Head(file, 6 + 16 * static_cast<size_t>(count));
    width = height = 0;
    // Width is byte 0 and height byte 1 of each entry. The loop also stops where a truncated file
    // ends the directory early, keeping the largest sizes found so far.
    for (int i = 0; i < count && directory.size() >= 6 + 16u * (i + 1); ++i) {
      const int w = static_cast<int>(Byte(directory, 6 + 16 * i));
      width = std::max(width, w == 0 ? 256 : w);
      const int h = static_cast<int>(Byte(directory, 7 + 16 * i));
      height = std::max(height, h == 0 ? 256 : h);
    }
    // An icon with no images has no size to compare and is reported as missing or damaged.
    return count > 0;
  }
  return false;
}

TEST(ShippedSkinTest, EveryListedPictureHasItsSizeAndWholeFrames) {
  const auto listed = ListedPictures();
  // Guards against an empty or unreadable pictures.txt, which would otherwise pass with nothing
  // checked.
  ASSERT_GT(listed.size(), 50u);
  for (const auto& [name, picture] : listed) {
    int width = 0, height = 0;
    ASSERT_TRUE(PictureSize(kSkin / name, width, height)) << name << " is missing or damaged";
    EXPECT_EQ(width, picture.width) << name;
    EXPECT_EQ(height, picture.height) << name;
    // Checked before the modulo below, which would divide by zero for a row whose frame count is
    // missing or 0.
    ASSERT_GT(picture.frames, 0) << name;
    // Strips hold their frames side by side; an animation's frames follow each other in time.
    if (name.ends_with(".png")) {
      // A picture with 4 frames needs a width divisible by 4: 120 passes with 30 pixels per frame,
      // while 122 fails. GIFs skip this check because their frames are separate images.
      EXPECT_EQ(width % picture.frames, 0) << name << ": frames of unequal width";
    }
  }
}

// Each file under the skin, subfolders included, must appear in pictures.txt, so a picture no
// longer listed cannot stay in the folder unnoticed.
TEST(ShippedSkinTest, NothingUnlistedIsShipped) {
  const auto listed = ListedPictures();
  for (const auto& entry : fs::recursive_directory_iterator(kSkin)) {
    // Relative to the skin and with '/' separators on every platform, the same form as the names
    // in pictures.txt.
    const std::string name = fs::relative(entry.path(), kSkin).generic_string();
    // The keyboard pictures belong to the device files and are checked with them.
    if (entry.is_directory() || name == "pictures.txt" || name.starts_with("keyboard/")) continue;
    // EXPECT rather than ASSERT, so one run reports every unlisted file.
    EXPECT_TRUE(listed.count(name)) << name << " is not in pictures.txt";
  }
}

// The names as the program writes them, with their own separators, and the frame counts the
// controls divide them by.
TEST(ShippedSkinTest, EveryNameTheProgramUsesResolves) {
  const auto listed = ListedPictures();
  const struct {
    const wchar_t* name;
    int frames;
  } used[] = {
      {L"main_bkg.png", 1},
      {L"pic_caption.png", 1},
      {L"logo\\logo.png", 1},
      {L"Keyvane.ico", 1},
      {L"bk_prompt.png", 1},
      {L"loading.gif", 12},
      {L"img_tip_bk.png", 1},
      {L"img_tip_arrow_left.png", 1},
      {L"img_tip_arrow_right.png", 1},
      {L"img_tip_arrow_top.png", 1},
      {L"main_sysbtn_close.png", 4},
      {L"main_sysbtn_min.png", 4},
      {L"main_sysbtn_website.png", 4},
      {L"imgbtn_add.png", 4},
      {L"imgbtn_del.png", 4},
      {L"imgbtn_edit.png", 4},
      {L"imgbtn_import.png", 4},
      {L"imgbtn_export.png", 4},
      {L"btn_record_del.png", 4},
      {L"btn_record_up.png", 4},
      {L"btn_record_down.png", 4},
      {L"btn_apply.png", 4},
      {L"btn_checkbox.png", 8},
      {L"btn_radiobox.png", 8},
      {L"btn_direction_left.png", 8},
      {L"btn_direction_right.png", 8},
      {L"btn_direction_top.png", 8},
      {L"btn_direction_bottom.png", 8},
      {L"btn_colorful.png", 4},
      {L"img_combobox.png", 4},
      {L"img_customkey.png", 4},
      {L"img_edit.png", 4},
      {L"img_device_state.png", 2},
      {L"img_circlepalette.png", 1},
      {L"img_palette_thumb.png", 1},
      {L"icon\\tab_home.png", 3},
      {L"icon\\tab_customkey.png", 3},
      {L"icon\\tab_macro.png", 3},
      {L"icon\\tab_light.png", 3},
      {L"icon\\tab_config.png", 3},
      {L"icon\\icon_keyboard.png", 1},
      {L"icon\\icon_macro.png", 1},
      {L"icon\\icon_lightmode.png", 1},
      {L"icon\\icon_config.png", 1},
      {L"icon\\icon_battery_bkg.png", 1},
      {L"icon\\icon_batteryvalue.png", 1},
      {L"icon\\icon_charge.png", 1},
      {L"icon\\mode_usb.png", 1},
      {L"icon\\mode_receiver.png", 1},
      {L"icon//icon_circle.png", 2},
      {L"icon//icon_pc.png", 1},
      {L"icon//icon_cal.png", 1},
      {L"icon//icon_email.png", 1},
      {L"icon//icon_multimedia.png", 1},
      {L"icon//icon_playpause.png", 1},
      {L"icon//icon_stop.png", 1},
      {L"icon//icon_pre.png", 1},
      {L"icon//icon_next.png", 1},
      {L"icon//icon_vol_down.png", 1},
      {L"icon//icon_vol_up.png", 1},
      {L"icon//icon_vol_mute.png", 1},
      {L"icon//icon_home.png", 1},
      {L"icon//icon_web_refresh.png", 1},
      {L"icon//icon_web_stop.png", 1},
      {L"icon//icon_web_backward.png", 1},
      {L"icon//icon_web_foreward.png", 1},
      {L"icon//icon_favorites.png", 1},
      {L"icon//icon_web_search.png", 1},
  };
  // Each name goes through platform::FromWindowsName before being joined to the skin folder.
  for (const auto& [name, frames] : used) {
    const fs::path file = kSkin / platform::FromWindowsName(name);
    // Existence is checked apart from the listing, so a file missing on disk and a name missing
    // from pictures.txt give different messages.
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
    // lexically_normal folds repeated separators, so "icon//icon_pc.png" and a single-separator
    // form reach the same key as pictures.txt.
    const std::string key = fs::relative(file.lexically_normal(), kSkin).generic_string();
    const auto found = listed.find(key);
    ASSERT_NE(found, listed.end()) << key << " is not in pictures.txt";
    // The frame count in pictures.txt must equal the count the controls divide the picture by.
    EXPECT_EQ(found->second.frames, frames) << key;
  }
}

}  // namespace
