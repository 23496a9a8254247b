// The states a form has been in, for undo and redo: one snapshot of the form
// archive and its information tree for each change, the last kStepLimit steps of
// them kept, and which state a save wrote last.
#ifndef _VORLANE_FORM_HISTORY_H
#define _VORLANE_FORM_HISTORY_H

#include <SupportDefs.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CInfoNode;

class FormHistory {
public:
	// The selection in a state: nothing, the window, or the view reached from
	// the window through the children at these indices, handles not counted,
	// and the other views of a selection of several.
	struct Selection {
		enum Kind {
			kNothing,
			kWindow,
			kView
		};

		Kind kind = kNothing;
		std::vector<int32> path;
		std::vector<std::vector<int32>> others;
	};

	struct Snapshot {
		Snapshot();
		~Snapshot();
		Snapshot(Snapshot&& other);
		Snapshot& operator=(Snapshot&& other);

		// The flattened form archive.
		std::string archive;
		// A copy of the information tree, and its text to compare it by.
		std::unique_ptr<CInfoNode> info;
		std::string infoText;
		Selection selection;

		// Whether both hold the same form, whatever their selections.
		bool SameForm(const Snapshot& other) const;
		// The bytes it takes.
		size_t Size() const;
	};

	enum {
		kStepLimit = 200
	};

	explicit FormHistory(size_t stepLimit = kStepLimit);
	~FormHistory();

	FormHistory(const FormHistory&) = delete;
	FormHistory& operator=(const FormHistory&) = delete;

	// Forgets every step: the form as snapshot holds it is the only state, and
	// the saved one.
	void Reset(Snapshot snapshot);
	// The state after a change, which becomes the current one; the states that
	// undo went back from are dropped, and the oldest beyond the step limit.
	// Nothing happens, but for the selection kept, when it holds the same form as
	// the current state. A frameOnly state replaces a current one that was
	// frameOnly too and is not saved, so that moving the window is one step
	// however many moves it takes. Returns whether the form changed.
	bool Record(Snapshot snapshot, bool frameOnly);
	// The selection changed while the form did not.
	void KeepSelection(const Selection& selection);
	// The form changed but could not be taken whole: no state is there to go
	// back or forward to, and the form is unsaved until a save succeeds. The
	// next Record starts afresh.
	void Abandon();

	bool CanUndo() const;
	bool CanRedo() const;
	// The state one step back or forward, now the current one; NULL when there
	// is none.
	const Snapshot* Undo();
	const Snapshot* Redo();

	const Snapshot& Current() const;
	// Names the current state for MarkSaved; no two states share a number.
	int64 CurrentStep() const;
	// The state of that number is what the form's files now hold.
	void MarkSaved(int64 step);
	// Whether the current state differs from the one saved last (or opened).
	bool IsUnsaved() const;

	// How many states are kept, and the bytes their snapshots take.
	size_t CountStates() const;
	size_t MemoryUse() const;

private:
	struct State {
		int64 step;
		bool frameOnly;
		Snapshot snapshot;
	};

	size_t stepLimit;
	std::deque<State> states;
	size_t current;
	int64 nextStep;
	int64 savedStep;
	bool abandoned;
};

#endif
