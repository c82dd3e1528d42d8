// The ds_grid_* built-ins, with the checking and the non-checking forms of
// ds_grid_set and ds_grid_get that release mode switches between.
#include "base/console.h"
#include "data/ds_builtins.h"
#include "data/ds_grid.h"
#include "data/ds_pools.h"
#include "script/vm/arguments.h"

namespace builtins_ds_grid_detail {

// Lookup and report are joined, so a caller that gets null simply returns. The two unchecked
// handlers go to the table directly instead, to stay silent.
CDS_Grid* Find(int32_t id) {
    CDS_Grid* g = g_DsTables.grids.Get(id);
    if (g == nullptr) DS_ReportMissing();
    return g;
}
CDS_Grid* Find(const RValue* args) { return Find(ZoGetInt32(args, 0)); }

// Writes one console line and raises no runtime error. It needs a live grid, as it reads the size
// from it. Writing cell [5,2] of a 4 by 3 grid with id 7 gives "Grid 7, index out of bounds
// writing [5,2] - size is [4,3]".
void OutOfBounds(const char* action, int32_t id, int32_t x, int32_t y, const CDS_Grid* g) {
    g_pReleaseConsole->Output("Grid %d, index out of bounds %s [%d,%d] - size is [%d,%d]\n", id, action, x, y,
                              g->Width(), g->Height());
}

// The checked cell for writing: id error or the "writing" line give null.
RValue* WritableCell(const RValue* args, int32_t* idOut = nullptr) {
    int32_t id = ZoGetInt32(args, 0);
    CDS_Grid* g = Find(id);
    if (g == nullptr) return nullptr;
    int32_t x = ZoGetInt32(args, 1), y = ZoGetInt32(args, 2);
    // Cell does the bounds test and answers null outside the grid. The pointer leads into the
    // grid's own storage, so it must be used before anything resizes or destroys the grid.
    RValue* cell = g->Cell(x, y);
    if (cell == nullptr) OutOfBounds("writing", id, x, y, g);
    if (idOut) *idOut = id;
    return cell;
}

void Create(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // The width is converted in its own statement, because C++ leaves the order open in which the
    // arguments of one call are evaluated. This way the script's first argument is converted
    // first.
    int32_t w = ZoGetInt32(args, 0);
    RValue_SetReal(result, DS_CreateGrid(w, ZoGetInt32(args, 1)));
}
void Destroy(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // The slot function does its own lookup and answers false when there was nothing to destroy,
    // so Find is not needed.
    if (!DS_DestroyGridSlot(ZoGetInt32(args, 0))) DS_ReportMissing();
}
void Copy(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // The target is args[0] and the source args[1]. Both must exist before Assign touches the
    // target, and with two bad ids only the target is reported.
    CDS_Grid* target = Find(args);
    if (target == nullptr) return;
    if (CDS_Grid* source = Find(ZoGetInt32(args, 1))) target->Assign(source);
}
void Resize(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Grid* g = Find(args);
    if (g == nullptr) return;
    const int32_t w = ZoGetInt32(args, 1), h = ZoGetInt32(args, 2);
    // The size test comes before Resize, so a refused size leaves the grid as it was. The name is
    // passed so that the test can say which built-in was called.
    if (DS_GridSizeAllowed("ds_grid_resize", w, h)) g->Resize(w, h);
}
// Zero goes in first, so a missing grid still answers a number. Height does the same.
void Width(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, 0.0);
    if (CDS_Grid* g = Find(args)) RValue_SetReal(result, g->Width());
}
void Height(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, 0.0);
    if (CDS_Grid* g = Find(args)) RValue_SetReal(result, g->Height());
}
void Clear(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Grid* g = Find(args)) g->Clear(&args[1]);
}

// The handler ds_grid_set starts with, and the one put back when bounds checking is turned on.
// With a bad id or cell nothing is stored.
void SetChecked(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (RValue* cell = WritableCell(args)) copy_value(cell, &args[3]);
}
// Does not use WritableCell, because the message must say "reading" and a bad cell must also
// release the result. A missing grid returns earlier and leaves the result untouched.
void GetChecked(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    int32_t id = ZoGetInt32(args, 0);
    CDS_Grid* g = Find(id);
    if (g == nullptr) return;
    int32_t x = ZoGetInt32(args, 1), y = ZoGetInt32(args, 2);
    if (RValue* cell = g->Cell(x, y)) {
        copy_value(result, cell);
    } else {
        OutOfBounds("reading", id, x, y, g);
        RValue_Release(result);
    }
}
// Release mode: no messages. The id and bounds tests stay (they cost next to
// nothing) so that a bad argument cannot reach outside the table or grid.
void SetUnchecked(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Grid* g = g_DsTables.grids.Get(ZoGetInt32(args, 0));
    if (g == nullptr) return;
    if (RValue* cell = g->Cell(ZoGetInt32(args, 1), ZoGetInt32(args, 2))) copy_value(cell, &args[3]);
}
// A missing grid and a cell outside the grid end the same way: the cell is null and the result is
// released. GetChecked releases it for the bad cell alone.
void GetUnchecked(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Grid* g = g_DsTables.grids.Get(ZoGetInt32(args, 0));
    RValue* cell = g ? g->Cell(ZoGetInt32(args, 1), ZoGetInt32(args, 2)) : nullptr;
    if (cell) copy_value(result, cell);
    else RValue_Release(result);
}
// Stores first and then copies the cell out, so the script gets the new value, as with ++x. A cell
// holding 5 that is set to 8 answers 8.
void SetPre(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue* cell = WritableCell(args);
    if (cell == nullptr) return;
    copy_value(cell, &args[3]);
    copy_value(result, cell);
}
// Copies the old value out before storing, as with x++. A cell holding 5 that is set to 8 answers
// 5 and then holds 8. Swapping the two copies would turn this into SetPre.
void SetPost(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue* cell = WritableCell(args);
    if (cell == nullptr) return;
    copy_value(result, cell);
    copy_value(cell, &args[3]);
}

// The operation is a template argument, so the table gets a plain function of the required
// signature for each one. The id is kept in a local because CellOperation takes it along with the
// grid.
template <int32_t Op>
void CellOp(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    int32_t id = ZoGetInt32(args, 0);
    if (CDS_Grid* g = Find(id)) g->CellOperation(id, Op, ZoGetInt32(args, 1), ZoGetInt32(args, 2), &args[3]);
}
// The four coordinates are args[1] to args[4] and the value is args[5], passed by address, which
// makes the six arguments in the table.
template <int32_t Op>
void RegionOp(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Grid* g = Find(args);
    if (g == nullptr) return;
    g->RegionOperation(Op, ZoGetInt32(args, 1), ZoGetInt32(args, 2), ZoGetInt32(args, 3), ZoGetInt32(args, 4),
                       &args[5]);
}
// The script gives the value last, but DiskOperation takes it right after the operation, so
// args[4] moves forward. The centre and radius are read as reals, so a disk may be centred between
// cells.
template <int32_t Op>
void DiskOp(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Grid* g = Find(args);
    if (g == nullptr) return;
    double xm = ZoGetReal(args, 1), ym = ZoGetReal(args, 2);
    g->DiskOperation(Op, &args[4], xm, ym, ZoGetReal(args, 3));
}
// args[0] is the grid written to and args[1] the one read from; the six numbers after them go on
// in script order. Nothing is written unless both are found. The same id for both is let through
// to GridRegionOperation.
template <int32_t Op>
void GridRegionOp(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Grid* g = Find(args);
    if (g == nullptr) return;
    CDS_Grid* source = Find(ZoGetInt32(args, 1));
    if (source == nullptr) return;
    g->GridRegionOperation(Op, source, ZoGetInt32(args, 2), ZoGetInt32(args, 3), ZoGetInt32(args, 4),
                           ZoGetInt32(args, 5), ZoGetInt32(args, 6), ZoGetInt32(args, 7));
}

// Rectangle and disk queries: (result, corners or disk[, value]).
using RectQuery = void (CDS_Grid::*)(RValue*, int32_t, int32_t, int32_t, int32_t) const;
using DiskQuery = void (CDS_Grid::*)(RValue*, double, double, double) const;
using RectValueQuery = void (CDS_Grid::*)(RValue*, int32_t, int32_t, int32_t, int32_t, const RValue*) const;
using DiskValueQuery = void (CDS_Grid::*)(RValue*, double, double, double, const RValue*) const;

// The query is a member pointer fixed at compile time, so one body serves sum, max, min and mean.
// Another query of the same signature needs just a new row. When the grid is missing the result
// stays as passed in.
template <RectQuery Q>
void Rect(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Grid* g = Find(args);
    if (g == nullptr) return;
    (g->*Q)(result, ZoGetInt32(args, 1), ZoGetInt32(args, 2), ZoGetInt32(args, 3), ZoGetInt32(args, 4));
}
// The disk is given by its centre in args[1] and args[2] and its radius in args[3]. The centre is
// read in separate statements to fix the order of conversion.
template <DiskQuery Q>
void Disk(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Grid* g = Find(args);
    if (g == nullptr) return;
    double xm = ZoGetReal(args, 1), ym = ZoGetReal(args, 2);
    (g->*Q)(result, xm, ym, ZoGetReal(args, 3));
}
// The value to look for follows the four corners, so it is args[5] here.
template <RectValueQuery Q>
void RectValue(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Grid* g = Find(args);
    if (g == nullptr) return;
    (g->*Q)(result, ZoGetInt32(args, 1), ZoGetInt32(args, 2), ZoGetInt32(args, 3), ZoGetInt32(args, 4), &args[5]);
}
// A disk takes three numbers where a rectangle takes four, so the value to look for is args[4] and
// these rows have 5 arguments, not 6.
template <DiskValueQuery Q>
void DiskValue(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Grid* g = Find(args);
    if (g == nullptr) return;
    double xm = ZoGetReal(args, 1), ym = ZoGetReal(args, 2);
    (g->*Q)(result, xm, ym, ZoGetReal(args, 3), &args[4]);
}

void Shuffle(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Grid* g = Find(args)) g->Shuffle();
}
void Write(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Grid* g = Find(args)) DS_SetResultText(result, g->WriteText());
}
// The real argument count is passed on, so DS_LegacyArgument can judge by what the script gave. A
// null text leaves the grid unread.
void Read(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CDS_Grid* g = Find(args);
    if (g == nullptr) return;
    const char* text = ZoGetString(args, 1);
    if (text != nullptr) g->ReadText(text, DS_LegacyArgument(argc, args));
}
void Sort(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Grid* g = Find(args);
    if (g == nullptr) return;
    int32_t column = ZoGetInt32(args, 1);
    // The script's boolean becomes a direction: true gives 1 and false gives -1. The column is
    // passed on without a check here.
    g->Sort(column, ZoGetBool(args, 2) ? 1 : -1);
}

// DS_SetGridBoundsChecking finds ds_grid_set and ds_grid_get by these names, so renaming a row
// means changing it there too. Both rows start with the checked handler.
constexpr BuiltinRegistration kRows[] = {
    {"ds_grid_create", Create, 2, 1},
    {"ds_grid_destroy", Destroy, 1, 1},
    {"ds_grid_copy", Copy, 2, 1},
    {"ds_grid_resize", Resize, 3, 1},
    {"ds_grid_width", Width, 1, 1},
    {"ds_grid_height", Height, 1, 1},
    {"ds_grid_clear", Clear, 2, 1},
    {"ds_grid_set", SetChecked, 4, 1},
    {"ds_grid_set_pre", SetPre, 4, 1},
    {"ds_grid_set_post", SetPost, 4, 1},
    {"ds_grid_add", CellOp<DS_GRID_OP_ADD>, 4, 1},
    {"ds_grid_multiply", CellOp<DS_GRID_OP_MULTIPLY>, 4, 1},
    {"ds_grid_set_region", RegionOp<DS_GRID_OP_SET>, 6, 1},
    {"ds_grid_add_region", RegionOp<DS_GRID_OP_ADD>, 6, 1},
    {"ds_grid_multiply_region", RegionOp<DS_GRID_OP_MULTIPLY>, 6, 1},
    {"ds_grid_set_disk", DiskOp<DS_GRID_OP_SET>, 5, 1},
    {"ds_grid_add_disk", DiskOp<DS_GRID_OP_ADD>, 5, 1},
    {"ds_grid_multiply_disk", DiskOp<DS_GRID_OP_MULTIPLY>, 5, 1},
    {"ds_grid_set_grid_region", GridRegionOp<DS_GRID_OP_SET>, 8, 1},
    {"ds_grid_add_grid_region", GridRegionOp<DS_GRID_OP_ADD>, 8, 1},
    {"ds_grid_multiply_grid_region", GridRegionOp<DS_GRID_OP_MULTIPLY>, 8, 1},
    {"ds_grid_get", GetChecked, 3, 1},
    {"ds_grid_get_sum", Rect<&CDS_Grid::GetSum>, 5, 1},
    {"ds_grid_get_max", Rect<&CDS_Grid::GetMax>, 5, 1},
    {"ds_grid_get_min", Rect<&CDS_Grid::GetMin>, 5, 1},
    {"ds_grid_get_mean", Rect<&CDS_Grid::GetMean>, 5, 1},
    {"ds_grid_get_disk_sum", Disk<&CDS_Grid::GetDiskSum>, 4, 1},
    {"ds_grid_get_disk_max", Disk<&CDS_Grid::GetDiskMax>, 4, 1},
    {"ds_grid_get_disk_min", Disk<&CDS_Grid::GetDiskMin>, 4, 1},
    {"ds_grid_get_disk_mean", Disk<&CDS_Grid::GetDiskMean>, 4, 1},
    {"ds_grid_value_exists", RectValue<&CDS_Grid::ValueExists>, 6, 1},
    {"ds_grid_value_x", RectValue<&CDS_Grid::ValueX>, 6, 1},
    {"ds_grid_value_y", RectValue<&CDS_Grid::ValueY>, 6, 1},
    {"ds_grid_value_disk_exists", DiskValue<&CDS_Grid::ValueDiskExists>, 5, 1},
    {"ds_grid_value_disk_x", DiskValue<&CDS_Grid::ValueDiskX>, 5, 1},
    {"ds_grid_value_disk_y", DiskValue<&CDS_Grid::ValueDiskY>, 5, 1},
    {"ds_grid_shuffle", Shuffle, 1, 1},
    {"ds_grid_write", Write, 1, 1},
    {"ds_grid_read", Read, 2, 1},
    {"ds_grid_sort", Sort, 3, 1},
};

}  // namespace builtins_ds_grid_detail

// Hands out the table without registering it; AddFamily does that. The pointer stays valid for the
// whole run, as the rows have static storage.
const BuiltinRegistration* DS_GridBuiltins(int32_t* count) {
    namespace d = builtins_ds_grid_detail;
    *count = static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]);
    return d::kRows;
}

// The flag and both handlers change together, so code that reads the flag sees the mode the script
// calls run in. ds_grid_set_pre and ds_grid_set_post are not switched and keep their messages in
// both modes.
void DS_SetGridBoundsChecking(bool on) {
    namespace d = builtins_ds_grid_detail;
    g_DSGridBoundsCheck = on ? 1 : 0;
    Function_Replace("ds_grid_set", on ? d::SetChecked : d::SetUnchecked);
    Function_Replace("ds_grid_get", on ? d::GetChecked : d::GetUnchecked);
}
