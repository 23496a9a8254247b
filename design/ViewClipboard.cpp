// MoveWindow's Cut, Copy, Paste and Duplicate: views carried as their deep
// archives with their information, from one form to itself or to another.
#include "MoveWindow.h"

#include "ComponentListener.h"
#include "FormDump.h"
#include "InfoTree.h"

#include <Autolock.h>
#include <Box.h>
#include <Clipboard.h>
#include <Message.h>
#include <TypeConstants.h>
#include <View.h>

#include <memory>
#include <typeinfo>
#include <utility>

namespace {

// The clipboard's field for copied views, a message: "_views", their deep
// archives, and "info", one message per element of the information tree that
// belongs to one of them, with its "group" (the element under the tree's root
// it is in) and the "element" itself (see AddElement).
const char kViewsType[] = "application/x-vnd.KZRT-IDE-views";

// How far a pasted view moves off a view it would land on.
const float kPasteOffset = 10;
// However many copies lie on one spot, a paste looks this far for a free one.
const int32 kPasteOffsetLimit = 100;


// An element of the information tree as a message: "name", the attributes as
// "attribute" and "value" pairs, and the children as "child" messages, each in
// the tree's order.
void
AddElement(BMessage* message, CInfoNode* element)
{
	message->AddString("name", element->Name());
	for (CValueNode* value = element->FirstValue(); value != NULL; value = value->Next()) {
		message->AddString("attribute", value->Name());
		message->AddString("value", value->Value() != NULL ? value->Value() : "");
	}
	for (CInfoNode* child = element->FirstChild(); child != NULL; child = child->Next()) {
		BMessage nested;
		AddElement(&nested, child);
		message->AddMessage("child", &nested);
	}
}


// The element's attributes and children from the message; the tree adds at the
// front, so the last are added first.
void
FillElement(CInfoNode* element, const BMessage& message)
{
	int32 count = 0;
	type_code type;
	if (message.GetInfo("attribute", &type, &count) == B_OK) {
		for (int32 index = count - 1; index >= 0; index--) {
			const char* name = NULL;
			const char* value = NULL;
			if (message.FindString("attribute", index, &name) == B_OK
				&& message.FindString("value", index, &value) == B_OK)
				element->SetValue(name, value);
		}
	}
	if (message.GetInfo("child", &type, &count) == B_OK) {
		for (int32 index = count - 1; index >= 0; index--) {
			BMessage nested;
			if (message.FindMessage("child", index, &nested) != B_OK)
				continue;
			FillElement(new CInfoNode(element, nested.GetString("name", "")), nested);
		}
	}
}


bool
IsNamed(const char* name)
{
	return name != NULL && name[0] != '\0' && name[0] != '_';
}


// The names of the views and of the views inside them.
void
CollectNames(BView* view, std::set<std::string>* names)
{
	if (IsNamed(view->Name()))
		names->insert(view->Name());
	for (int32 index = 0; BView* child = view->ChildAt(index); index++)
		CollectNames(child, names);
}


void
CollectViews(BView* view, std::vector<BView*>* views)
{
	if (IsNamed(view->Name()))
		views->push_back(view);
	for (int32 index = 0; BView* child = view->ChildAt(index); index++)
		CollectViews(child, views);
}


// Where a paste goes when this view is the first-selected: into a box or a
// plain view, beside anything else.
BView*
PasteParentFor(BView* selected)
{
	if (dynamic_cast<BBox*>(selected) != NULL || typeid(*selected) == typeid(BView))
		return selected;
	return selected->Parent();
}


// The copied views as readable text: their archives and their information.
std::string
ReadableText(const BMessage& copied)
{
	BMessage views;
	BMessage archive;
	for (int32 index = 0; copied.FindMessage("_views", index, &archive) == B_OK; index++)
		views.AddMessage("_views", &archive);
	CInfoNode root(static_cast<CInfoNode*>(NULL), "FORM");
	BMessage entry;
	for (int32 index = 0; copied.FindMessage("info", index, &entry) == B_OK; index++) {
		const char* groupName = entry.GetString("group", "");
		CInfoNode* group = root.Find(groupName);
		if (group == NULL)
			group = new CInfoNode(&root, groupName);
		BMessage element;
		if (entry.FindMessage("element", &element) != B_OK)
			continue;
		FillElement(new CInfoNode(group, element.GetString("name", "")), element);
	}
	return DumpForm(views, &root);
}

}


BMessage
MoveWindow::CopiedSelection() const
{
	BMessage copied;
	std::set<std::string> names;
	for (BView* view : InChildOrder(SelectedViews())) {
		BMessage archive;
		if (view->Archive(&archive, true) != B_OK)
			continue;
		copied.AddMessage("_views", &archive);
		CollectNames(view, &names);
	}
	CInfoNode* root = CInfoManager::FindInfo(const_cast<MoveWindow*>(this));
	if (root == NULL)
		return copied;
	for (CInfoNode* group = root->FirstChild(); group != NULL; group = group->Next()) {
		for (CInfoNode* element = group->FirstChild(); element != NULL;
			element = element->Next()) {
			if (names.count(element->Name()) == 0)
				continue;
			BMessage entry;
			entry.AddString("group", group->Name());
			BMessage encoded;
			AddElement(&encoded, element);
			entry.AddMessage("element", &encoded);
			copied.AddMessage("info", &entry);
		}
	}
	return copied;
}


void
MoveWindow::CopySelection()
{
	BAutolock lock(this);
	if (SelectedViews().empty())
		return;
	const BMessage copied = CopiedSelection();
	const std::string text = ReadableText(copied);
	if (!be_clipboard->Lock())
		return;
	be_clipboard->Clear();
	BMessage* data = be_clipboard->Data();
	data->AddData("text/plain", B_MIME_TYPE, text.data(), static_cast<ssize_t>(text.size()));
	data->AddMessage(kViewsType, &copied);
	be_clipboard->Commit();
	be_clipboard->Unlock();
}


void
MoveWindow::CutSelection()
{
	BAutolock lock(this);
	if (SelectedViews().empty())
		return;
	CopySelection();
	DeleteTarget();
}


void
MoveWindow::Paste()
{
	BMessage copied;
	if (!be_clipboard->Lock())
		return;
	const status_t found = be_clipboard->Data()->FindMessage(kViewsType, &copied);
	be_clipboard->Unlock();
	if (found != B_OK)
		return;
	BAutolock lock(this);
	BView* selected = TargetView();
	PasteInto(copied, selected != NULL ? PasteParentFor(selected) : NULL);
}


void
MoveWindow::DuplicateSelection()
{
	BAutolock lock(this);
	const std::vector<BView*> views = SelectedViews();
	if (views.empty())
		return;
	PasteInto(CopiedSelection(), views.front()->Parent());
}


void
MoveWindow::ReserveFreeNames(const BMessage& archive, std::set<std::string>* free) const
{
	const char* name = archive.GetString("_name", NULL);
	if (IsNamed(name) && FindView(name) == NULL)
		free->insert(name);
	BMessage child;
	for (int32 index = 0; archive.FindMessage("_views", index, &child) == B_OK; index++)
		ReserveFreeNames(child, free);
}


void
MoveWindow::NameFreely(BMessage* archive, std::set<std::string>* free,
	std::set<std::string>* reserved,
	std::vector<std::pair<std::string, std::string>>* renamed) const
{
	const char* name = archive->GetString("_name", NULL);
	if (IsNamed(name)) {
		std::string given = name;
		// The first view of a free name keeps it.
		if (free->erase(given) == 0) {
			given = FreeName(archive->GetString("class", ""), *reserved);
			reserved->insert(given);
		}
		renamed->emplace_back(name, given);
		archive->ReplaceString("_name", given.c_str());
	}
	BMessage child;
	for (int32 index = 0; archive->FindMessage("_views", index, &child) == B_OK; index++) {
		NameFreely(&child, free, reserved, renamed);
		archive->ReplaceMessage("_views", index, &child);
	}
}


void
MoveWindow::PasteInto(const BMessage& copied, BView* parent)
{
	// The names that are free stay, so they are taken before any other is given.
	std::set<std::string> free;
	BMessage archive;
	for (int32 index = 0; copied.FindMessage("_views", index, &archive) == B_OK; index++)
		ReserveFreeNames(archive, &free);
	std::set<std::string> reserved = free;
	std::vector<std::pair<std::string, std::string>> renamed;
	std::vector<BView*> pasted;
	for (int32 index = 0; copied.FindMessage("_views", index, &archive) == B_OK; index++) {
		NameFreely(&archive, &free, &reserved, &renamed);
		BArchivable* object = instantiate_object(&archive);
		BView* view = dynamic_cast<BView*>(object);
		if (view == NULL) {
			delete object;
			continue;
		}
		pasted.push_back(view);
	}
	if (pasted.empty())
		return;

	// Off the views they would cover exactly, their originals among them.
	auto landsOnAView = [&]() {
		const int32 count = parent != NULL ? parent->CountChildren() : CountChildren();
		for (int32 index = 0; index < count; index++) {
			BView* child = parent != NULL ? parent->ChildAt(index) : ChildAt(index);
			for (BView* view : pasted) {
				if (!IsHandle(child) && typeid(*child) == typeid(*view)
					&& child->Frame() == view->Frame())
					return true;
			}
		}
		return false;
	};
	for (int32 tries = 0; tries < kPasteOffsetLimit && landsOnAView(); tries++) {
		for (BView* view : pasted)
			view->MoveBy(kPasteOffset, kPasteOffset);
	}

	for (BView* view : pasted)
		AddShown(view, parent);
	// Announced first: the listeners forget what a view of the same name left
	// behind, which must not take the copied information with it.
	std::vector<BView*> announced;
	for (BView* view : pasted)
		CollectViews(view, &announced);
	for (BView* view : announced)
		ComponentListener::InformAdded(view);

	CInfoNode* root = CInfoManager::FindInfo(this);
	BMessage entry;
	for (int32 index = 0; root != NULL && copied.FindMessage("info", index, &entry) == B_OK;
		index++) {
		BMessage element;
		if (entry.FindMessage("element", &element) != B_OK)
			continue;
		const char* oldName = element.GetString("name", "");
		const char* newName = NULL;
		for (const auto& [from, to] : renamed) {
			if (from == oldName)
				newName = to.c_str();
		}
		if (newName == NULL)
			continue;
		const char* groupName = entry.GetString("group", "");
		CInfoNode* group = root->Find(groupName);
		if (group == NULL)
			group = new CInfoNode(root, groupName);
		delete group->Find(newName);
		CInfoNode* copy = new CInfoNode(group, newName);
		FillElement(copy, element);
	}

	SelectViews(pasted);
	FormChanged();
}
