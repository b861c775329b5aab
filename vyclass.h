// Umbrella header: a host includes this one file to get every public class of vyclass.dll.
#ifndef VYCLASS_H
#define VYCLASS_H

// core
#include "core/vydefs.h"
#include "core/debug.h"
#include "core/object.h"
#include "core/rect.h"
#include "core/vyfunc.h"
#include "core/module.h"
#include "core/vystring.h"
#include "core/vystringa.h"

// containers
#include "containers/linklist.h"
#include "containers/linebuffer.h"
#include "containers/producer.h"
#include "containers/ringbuffer.h"
#include "containers/iobuffer.h"

// threads
#include "threads/localmutex.h"
#include "threads/sync.h"
#include "threads/thread.h"
#include "threads/timer.h"

// system
#include "system/file.h"
#include "system/inifile.h"
#include "system/lang.h"
#include "system/report.h"
#include "system/md5.h"
#include "system/vytime.h"
#include "system/registry.h"
#include "system/filever.h"

// window
#include "window/wnd.h"
#include "window/app.h"
#include "window/dc.h"
#include "window/menu.h"
#include "window/imagelist.h"
#include "window/form.h"
#include "window/dpi.h"

// controls
#include "controls/wincontrol.h"
#include "controls/tooltip.h"
#include "controls/button.h"
#include "controls/edit.h"
#include "controls/static.h"
#include "controls/combobox.h"
#include "controls/richedit.h"
#include "controls/listview.h"
#include "controls/treeview.h"
#include "controls/datalistview.h"
#include "controls/panel.h"
#include "controls/splitter.h"
#include "controls/toolbar.h"
#include "controls/commonctl.h"

// shell
#include "shell/pidl.h"
#include "shell/filesys.h"
#include "shell/clipboard.h"
#include "shell/filetreeview.h"
#include "shell/filelistview.h"

// com
#include "com/comobj.h"
#include "com/contextmenu.h"
#include "com/browsersite.h"
#include "com/webbrowser.h"

// grid
#include "grid/datagrid.h"

#endif
