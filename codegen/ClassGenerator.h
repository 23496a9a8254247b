// The class files of a form, written by every save beside its form file:
//
//   <Name>Base.h, <Name>Base.cpp   the class <Name>Base, a BWindow built from the
//                                  archive in <Name>.frm with one member per named
//                                  view, bound with FindView; rewritten every save
//   <Name>.h, <Name>.cpp           the developer's subclass <Name>; written only
//                                  while <Name>.h does not exist, and <Name>.cpp
//                                  only while it does not exist either
//
// They are made from the form archive, the views archived in its "_views" and
// theirs: each is named by "_name" and has the first item of "class" as its class,
// so a view whose class this process cannot build still gets its member. A named
// view is one whose name exists and does not begin with '_'; views are visited
// depth first, parent before children, in archive order, so the member lines and
// the FindView lines list the named views in the same order.
//
// The code generation hooks (CodeGenerationPlugin.h) add their lines at fixed
// points of the two base files. The item hooks get the window's view of the
// item's name, or, for a view the window lacks, a hidden stand-in that bears the
// item's name, frame, resizing mode and flags and is in the window for the call.
// With no hook registered, no view is looked for and there need be no window.
#ifndef _VORLANE_CLASS_GENERATOR_H
#define _VORLANE_CLASS_GENERATOR_H

#include "ReplacementFile.h"

#include <Rect.h>
#include <SupportDefs.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class BMessage;
class BView;
class BWindow;

// A view of the form archive, as the class files need it.
struct ArchivedView {
	// The items of "class", most derived first.
	std::vector<std::string> classes;
	// "_name", or empty.
	std::string name;
	// "_frame", "_resize_mode" and "_flags", for the stand-in that the hooks get
	// for a view the window lacks.
	BRect frame;
	uint32 resizingMode = 0;
	uint32 flags = 0;
	std::vector<ArchivedView> children;

	const char* ClassName() const;
	// A member name and a class to declare it with: a view archived without a
	// class has no type for a member.
	bool HasMember() const;
};

// Whether a view of this name has a member: a name that exists and does not begin
// with '_', as the inner views of composite controls do.
bool IsMemberName(const std::string& name);

// The views archived in the archive's "_views", with theirs.
std::vector<ArchivedView> ArchivedViews(const BMessage& archive);

// The views the item hooks are given during one walk over the archived views,
// found by name in a window that its caller has locked; the window's views are
// gathered when the first is asked for. For the items the window lacks, one
// stand-in view takes each one's name, frame, resizing mode and flags in turn;
// it leaves the window with this object.
class HookViews {
public:
	explicit HookViews(BWindow* window);
	~HookViews();

	HookViews(const HookViews&) = delete;
	HookViews& operator=(const HookViews&) = delete;

	BWindow* Window() const;
	// The view for item, valid until the next call.
	BView* ViewFor(const ArchivedView& item);

private:
	BWindow* fWindow;
	bool fGathered;
	// Keyed by the views' own names, which outlive the walk.
	std::unordered_map<std::string_view, BView*> fViews;
	BView* fStandIn;
};

// The include line of the catalogue component of view and of each view below it,
// once per component and save: a component's written flag is set when its line
// is written, and cleared for all when the member lines begin.
void writeWrapperIncludeItem(FILE* file, const ArchivedView& view);
// "\t<Class>* <name>;" and the AfterClassItem hooks, for each named view of the
// subtree.
void writeWrapperHeaderItem(FILE* file, const ArchivedView& view, HookViews* views);
// "\t<name> = (<Class>*)FindView(\"<name>\");" and the AfterConstructorItem hooks,
// for each named view of the subtree.
void writeWrapperClassItem(FILE* file, const ArchivedView& view, HookViews* views);

// "<directory>/<name><suffix>" into *path. B_BAD_VALUE for a missing directory
// or a missing or empty name or one holding '/'; B_NAME_TOO_LONG when it is
// longer than a save's paths may be (kMaxFormSavePathLength).
status_t ComposeClassFilePath(const char* directory, const char* name, const char* suffix,
	std::string* path);

// Whether a save writes the developer's subclass <Name>.h and <Name>.cpp while
// they are absent. The system's own dialogs take only the base class: their
// subclasses are written by hand elsewhere.
enum SkeletonFiles {
	kSkeletonWhenAbsent,
	kNoSkeleton
};

// The class files of one save, written beside their targets and not yet in place.
struct ClassFiles {
	ReplacementFile baseHeader;
	ReplacementFile baseSource;
	ReplacementFile header;
	ReplacementFile source;
	// How the base class files are written. The skeleton is the developer's from
	// the moment it exists, and always goes to the device.
	FileFlush flush = kFlushToDevice;

	// Those that were written, in the order they are put in place.
	std::vector<ReplacementFile*> Written();
};

// Writes the class files of the form name into files, for their places in
// directory, from the views of the form archive (ArchivedViews). The hooks get
// window, whose lock is taken
// for each walk over the views and released between them; the hooks outside the
// walks run without it. window may be null while no hook is registered. When one
// cannot be written, *path names it and *reason says why, in words for an alert.
status_t WriteClassFiles(BWindow* window, const std::vector<ArchivedView>& views,
	const char* directory,
	const char* name, ClassFiles* files, std::string* path, std::string* reason,
	SkeletonFiles skeleton = kSkeletonWhenAbsent);

#endif
