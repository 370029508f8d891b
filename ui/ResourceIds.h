// The ids of the add-in's resources that the user interface uses (res/Quillmoss.rc).
#pragma once

#include "platform/kernel/Types.h"

inline constexpr UINT IDD_ERROR_DIALOG = 130;
inline constexpr UINT IDD_MVALUE_DIALOG = 134;
inline constexpr int IDC_VALUE = 1004;
inline constexpr UINT IDB_LARGE_TOOLBAR = 129;
