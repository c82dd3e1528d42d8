// Comma-separated text files read into a new ds_grid (behind load_csv).
//
// Lines end at CR, LF or CR LF. The grid is as wide as the first line has
// fields and as high as the text has lines; every cell holds its field's text
// as a string (numbers are not converted). A field that starts with a double
// quote is quoted: commas inside it stay in the field, a doubled quote inside
// it stands for one quote, and the closing quote is the one followed by a
// comma or the line's end. Fields beyond the grid's width are dropped.
#pragma once
#include <cstdint>

class CDS_Grid;

// Reads the file from the save area, else from the game folder, into a new
// grid; its id, or -1 for a missing or empty file or a text without any line
// break. A final line without a line break is loaded as one more row; an
// empty line leaves its row at the grid's initial values.
int32_t CSV_Load(const char* name);

// Fills grid `gridId` from split lines (a null entry is an empty line): false
// when the id lies outside the grid pool; true otherwise (with nothing done
// for count < 1, and nothing stored when the id's slot holds no grid).
bool CSV_FillGrid(char** lines, int32_t count, int32_t gridId);

// Fields of one line: 1 plus the commas outside quotes.
int32_t CSV_CountFields(const char* line);

// Stores a copy of text as a string value in cell (x, y); nothing outside the grid.
void Grid_SetCellString(CDS_Grid* grid, int32_t x, int32_t y, const char* text);
