// The window layer: windows and messages, painting, timers, cursors, system colours,
// dialogs and the message box, on the display chosen by Display.h.
#pragma once

#include "platform/user/Cursors.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/Painting.h"
#include "platform/user/Styles.h"
#include "platform/user/SysColors.h"
#include "platform/user/Timers.h"
#include "platform/user/Window.h"
