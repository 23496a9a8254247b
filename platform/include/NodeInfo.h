// A node's file type and preferred application.
//
// The type is kept in the extended attribute "user.mime_type", the desktop's
// own convention, so file managers see it; the preferred application's
// signature in "user.vorlane.preferred_app". Both hold the bare string.
#ifndef _NODE_INFO_H
#define _NODE_INFO_H

#include <Mime.h>
#include <SupportDefs.h>

class BNode;

class BNodeInfo {
public:
	BNodeInfo();
	BNodeInfo(BNode* node);
	virtual ~BNodeInfo();

	status_t SetTo(BNode* node);
	status_t InitCheck() const;

	// type must hold B_MIME_TYPE_LENGTH bytes.
	status_t GetType(char* type) const;
	// NULL removes the type.
	status_t SetType(const char* type);
	// signature must hold B_MIME_TYPE_LENGTH bytes.
	status_t GetPreferredApp(char* signature, app_verb verb = B_OPEN) const;
	status_t SetPreferredApp(const char* signature, app_verb verb = B_OPEN);

private:
	status_t _GetString(const char* attribute, char* buffer) const;
	status_t _SetString(const char* attribute, const char* value);

	BNode* fNode = NULL;
	status_t fStatus = B_NO_INIT;
};

#endif
