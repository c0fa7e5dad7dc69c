// The category pictures of a sample KELP directory: each a small picture of its own (a colour,
// a shape and its number), and the default picture of a new category.
#pragma once
#include <string>

namespace kelppics {

inline constexpr int kPictureSize = 32;  // pixels a side: about the size of a picture box

// The file name of category picture n (1-based): ICON01.TIF, ICON02.BMP, ICON03.PCX,
// ICON04.TIF, ... (the kinds in turn, two digits).
std::string PictureName(int n);
inline constexpr const char *kDefaultPicture = "KELPDEF.TIF";

// Draws picture n (or, for n = 0, the default picture) and writes it into `path` in the kind its
// extension names. False (with *error) when it cannot be written.
bool WritePicture(int n, const std::string &path, std::string *error);

// Gives back cairo's and fontconfig's caches, at the end of a run.
void ReleaseDrawingCaches();

}  // namespace kelppics
