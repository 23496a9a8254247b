// The design window's "_title": a new title is given to the live window at once
// instead of going through an archive, which for the window would be thrown
// away.
#ifndef _VORLANE_WINDOW_TITLE_EDITOR_H
#define _VORLANE_WINDOW_TITLE_EDITOR_H

#include "ValueEditors.h"

class CWindowTitleEditor : public CStringEditor {
public:
	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
	virtual void Edited(CProperty* property, const char* text);
};

#endif
