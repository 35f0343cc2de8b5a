/* Identifiers of the resources compiled into gromfpad.exe; shared by gromfpad.rc and the Win32 backend. */
#pragma once

/* Icons: the first icon group is the executable's icon. */
#define IDI_GROMFPAD 1

/* Raw data. */
#define IDR_BACKDROP 101
