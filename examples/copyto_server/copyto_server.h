// The class id under which the example server offers the copy-to / move-to menu extension.
#ifndef VYCLASS_EXAMPLES_COPYTO_SERVER_H
#define VYCLASS_EXAMPLES_COPYTO_SERVER_H

#include <guiddef.h>

// {1AAEEFFE-8497-4015-919D-612D54C57479}
const CLSID CLSID_VyCopyToMenu = {0x1aaeeffe, 0x8497, 0x4015, {0x91, 0x9d, 0x61, 0x2d, 0x54, 0xc5, 0x74, 0x79}};

#endif
