// File search behind file_find_*: a mask (a shell pattern with '*', '?' and
// bracket sets in its last part) is matched in the save area, then in the
// game folder; the names found (the part after the last '/', each once, save
// area first, each area in sorted order) are handed out one at a time.
#pragma once
#include <string>
#include <vector>

// Starts a new search; the first name, or "" when nothing matched.
std::string FileFind_First(const char* mask);
// The next name, or "" past the end or when no search is active.
std::string FileFind_Next();
void FileFind_Close();
// The names of the active search (empty when none).
const std::vector<std::string>& FileFind_Names();
