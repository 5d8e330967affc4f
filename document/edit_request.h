#pragma once
// One typed request for the action history: the do-code, what the action acts on and what it is
// handed, and its numbers. Each object goes in with its type: handed over (the record owns it
// from then on, and it is freed with the request when no record is made), lent (a live object
// of the diagram the kind only reads), or a name the kind looks up. The kind's complete function
// reads the slots back as the types it expects, checked (Payload::As, ReleaseAs). Which slots
// and numbers a kind uses is said in its family file under document/actions/.
#include <cstdint>
#include <type_traits>
#include <utility>

#include "document/action_payload.h"

class EditRequest {
public:
    explicit EditRequest(std::int32_t doCode) : code(doCode), undoCode(doCode + 1) {}
    EditRequest(EditRequest&&) noexcept = default;
    EditRequest& operator=(EditRequest&&) noexcept = default;

    std::int32_t code;
    std::int32_t undoCode;  // always code + 1; a request with another is refused
    Payload target;         // the object or name the action acts on
    Payload with;           // a second object: an edited copy, the live original, a second name
    std::int32_t a = 0;     // the numbers and times the kind's record starts with
    std::int32_t b = 0;
    double t1 = 0.0;
    double t2 = 0.0;
    // In a step of several requests, this one's text names the step (Undo/Redo), not the first's:
    // a request staged ahead only to prepare it.
    bool namesStep = false;

    // Hands object over: the record owns it.
    template <class T>
    EditRequest& Target(T* object) & {
        Own(target, object);
        return *this;
    }
    template <class T>
    EditRequest& With(T* object) & {
        Own(with, object);
        return *this;
    }
    // A live object of the diagram, only read.
    template <class T>
    EditRequest& TargetLive(T* object) & {
        target.Borrow(object);
        return *this;
    }
    template <class T>
    EditRequest& WithLive(T* object) & {
        with.Borrow(object);
        return *this;
    }
    // A name the kind looks up (copied when kept).
    EditRequest& TargetName(const char* name) & {
        target.Borrow(name);
        return *this;
    }
    EditRequest& WithName(const char* name) & {
        with.Borrow(name);
        return *this;
    }
    // A list handed over, by what its items are.
    EditRequest& TargetList(PayloadKind kind, ListHeader* list) & {
        target.TakeList(kind, list);
        return *this;
    }
    EditRequest& WithList(PayloadKind kind, ListHeader* list) & {
        with.TakeList(kind, list);
        return *this;
    }
    EditRequest& Numbers(std::int32_t first, std::int32_t second = 0) & {
        a = first;
        b = second;
        return *this;
    }
    EditRequest& Times(double first, double second = 0.0) & {
        t1 = first;
        t2 = second;
        return *this;
    }
    EditRequest& NamesStep() & {
        namesStep = true;
        return *this;
    }

    // The same on a request being built in place.
    template <class T>
    EditRequest&& Target(T* object) && {
        return std::move(Target(object));
    }
    template <class T>
    EditRequest&& With(T* object) && {
        return std::move(With(object));
    }
    template <class T>
    EditRequest&& TargetLive(T* object) && {
        return std::move(TargetLive(object));
    }
    template <class T>
    EditRequest&& WithLive(T* object) && {
        return std::move(WithLive(object));
    }
    EditRequest&& TargetName(const char* name) && { return std::move(TargetName(name)); }
    EditRequest&& WithName(const char* name) && { return std::move(WithName(name)); }
    EditRequest&& TargetList(PayloadKind kind, ListHeader* list) && { return std::move(TargetList(kind, list)); }
    EditRequest&& WithList(PayloadKind kind, ListHeader* list) && { return std::move(WithList(kind, list)); }
    EditRequest&& Numbers(std::int32_t first, std::int32_t second = 0) && { return std::move(Numbers(first, second)); }
    EditRequest&& Times(double first, double second = 0.0) && { return std::move(Times(first, second)); }
    EditRequest&& NamesStep() && { return std::move(NamesStep()); }

private:
    template <class T>
    static void Own(Payload& slot, T* object) {
        // A name is lent (TargetName): handing over a row's own name would free it.
        static_assert(!std::is_same_v<std::remove_const_t<T>, char>, "names go in with TargetName/WithName");
        static_assert(!std::is_const_v<T>, "an object handed over is the record's to change");
        slot.Take(object);
    }
};
