// The KELP directory and the fixed names inside it.
//
// KelpDir is WIN.INI [ArdVel] Path1 followed by one backslash (appended whatever the value ends
// with), or "KELP\" when the value is empty. It holds at most 65 characters with its backslash:
// a longer Path1 is refused (the directory stays "KELP\") and BuildKelpDir gives false.
#pragma once
#include <string>
#include <string_view>

namespace catalogue {

inline constexpr size_t kMaxKelpDir = 65;
inline constexpr const char *kCatalogueName = "KELP2.DBF";
inline constexpr const char *kIconTableName = "KELP2ICN.DBF";
// The work tables that sort, the update and the icon sort write before they take a table's place.
inline constexpr const char *kCatalogueWorkName = "_KELP2.DBF";
inline constexpr const char *kIconWorkName = "_KELP2IC.DBF";
inline constexpr const char *kFormPattern = "*.VOR";
inline constexpr const char *kFormExtension = ".VOR";
inline constexpr const char *kDefaultPicture = "KELPDEF.TIF ";

// KelpDir from a Path1 value; false (and "KELP\") when it would be too long.
bool KelpDirFromPath1(std::string_view path1, std::string *kelpDir);
// Reads Path1 and sets KelpDir and the two table paths in the library state.
bool BuildKelpDir();

// Whether a FILENAME value (without its trailing blanks) names a form file inside KelpDir: one to
// eight characters, none of them a path separator, drive colon, dot, wildcard or control
// character. The catalogue deletes and locks form files by these names, so a damaged table must
// not be able to name a file elsewhere ("..\\..\\X").
bool IsPlainFormName(std::string_view name);
// KelpDir + name + ".VOR" for a plain name; empty for any other, which no file operation takes.
std::string FormFilePath(std::string_view name);

// The picture path of an ICON_FILE value: up to its first blank; with a colon it stands as it
// is, otherwise one shorter than 13 characters is taken from KelpDir.
std::string IconPicturePath(std::string_view kelpDir, const char (&iconFile)[128]);
// The ICON_FILE value that IconPicturePath turns back into `path`. A value ends at its first
// blank, so a path holding one (a KELP directory "C:\MY FORMS\") cannot stand as it is: a
// picture inside KelpDir is then kept by its bare name, which the reading puts KelpDir in front
// of again. Empty when the path cannot be kept at all.
std::string IconFileValue(std::string_view kelpDir, std::string_view path);

}  // namespace catalogue
