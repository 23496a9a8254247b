// The class files of a form, written by every save after the form file:
//
//   <Name>Base.h, <Name>Base.cpp   the class <Name>Base, a BWindow built from the
//                                  archive in <Name>.frm with one member per named
//                                  view, bound with FindView; rewritten every save
//   <Name>.h, <Name>.cpp           the developer's subclass <Name>; written only
//                                  while <Name>.h does not exist, and <Name>.cpp
//                                  only while it does not exist either
//
// The code generation hooks (CodeGenerationPlugin.h) add their lines at fixed
// points of the two base files. A named view is one whose name exists and does not
// begin with '_'; views are visited depth first, parent before children, children
// in index order, so the member lines and the FindView lines list the named views
// in the same order.
#ifndef _VORLANE_CLASS_GENERATOR_H
#define _VORLANE_CLASS_GENERATOR_H

#include <SupportDefs.h>

#include <cstdio>
#include <string>

class BView;
class BWindow;

// The include line of the catalogue component of view and of each view below it,
// once per component and save: a component's written flag is set when its line
// is written, and cleared for all when the member lines begin.
void writeWrapperIncludeItem(FILE* file, BView* view);
// "\t<Class>* <name>;" and the AfterClassItem hooks, for each named view of the
// subtree.
void writeWrapperHeaderItem(FILE* file, BView* view);
// "\t<name> = (<Class>*)FindView(\"<name>\");" and the AfterConstructorItem hooks,
// for each named view of the subtree.
void writeWrapperClassItem(FILE* file, BView* view);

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

// Writes the class files of the form name for window into directory. The views
// are walked under the window's lock, taken once for each walk and released
// between them; the hooks outside the walks run without it.
//
// Every file is first written completely beside its target under a temporary
// name; only when all of them were written are they renamed over their targets.
// So when one cannot be written, none of the files on disk changes; *path then
// names the file that failed and *reason says why, in words for an alert.
status_t WriteClassFiles(BWindow* window, const char* directory, const char* name,
	std::string* path, std::string* reason, SkeletonFiles skeleton = kSkeletonWhenAbsent);

#endif
