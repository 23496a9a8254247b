// The descriptions of the system's own dialog forms.
#ifndef VORLANE_TOOLS_SYSTEM_FORMS_H
#define VORLANE_TOOLS_SYSTEM_FORMS_H

#include "FormPipeline.h"

#include <vector>

// Every dialog form of the library and the add-ons, in the order they are written.
const std::vector<FormDescription>& SystemForms();

#endif
