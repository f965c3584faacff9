/*
 * Turns level file JSON into actors and components, and gathers problems as text lines instead of
 * stopping at the first one. ResolveLevelName maps a name to a file, ReadLevelFile parses it, and
 * SpawnLevelActors hands each entry to SpawnActorEntry, whose prepare callback applies tags,
 * members and components. References to other placed actors wait in the list behind
 * g_pendingReferences while SpawnLevelActors runs, and are resolved after the actors are spawned.
 * CheckLevelFile takes the same path in a scratch world, and the data class section shares
 * ApplyComponentEntries.
 */
#include "runtime/world/LevelFile.h"

#include <map>

#include "core/TextEncoding.h"
#include "core/WideText.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/assets/DataFileRead.h"
#include "runtime/assets/JsonFile.h"
#include "runtime/assets/JsonValue.h"
#include "runtime/assets/JsonValueReader.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/ObjectRefPropertyDescriptor.h"
#include "runtime/reflect/PropertyOwner.h"
#include "runtime/world/Actor.h"
#include "runtime/world/ActorComponent.h"
#include "runtime/world/Level.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/World.h"

namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// [x, y, z] of numbers.
bool ReadTriple(const JsonValue& value, float out[3]) {
  // out is filled item by item, so a late failure leaves the earlier ones written: [1, 2, "x"]
  // stores 1 and 2 and answers false. Callers read out only after true.
  if (!value.IsArray() || value.Items().size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    if (!value.Items()[i].IsNumber()) return false;
    out[i] = value.Items()[i].AsFloat();
  }
  return true;
}

// Adds to the tags the object already has, without looking for duplicates. A bad tag is reported
// and the rest of the list still goes in.
void ApplyTags(DynamicArray<NameValue>& tags, const JsonValue& entry, const std::string& where,
               std::vector<std::string>& problems) {
  const JsonValue* it = entry.Find("tags");
  if (!it) return;
  if (!it->IsArray()) {
    problems.push_back(where + ": field 'tags': expects a list of names");
    return;
  }
  for (const JsonValue& tag : it->Items()) {
    if (tag.IsString() && !tag.AsString().empty()) tags.Add(NameValue(WideText::FromUtf8(tag.AsString())));
    else problems.push_back(where + ": field 'tags': expects non-empty names");
  }
}

// An object reference member that names another placed actor of the file ({"actor": "Name"}):
// set once every actor of the file is placed, so it may name one placed after it.
struct PendingActorReference {
  // Weak, because the holder may be destroyed between the deferral and the end of the spawning.
  WeakObjectRef holder;
  const ObjectRefPropertyDescriptor* member = nullptr;
  std::string actorName;
  // The problem prefix with the member's field path, kept here because the JSON entry is no longer
  // at hand when the reference is resolved.
  std::string where;
};
// The list of the SpawnLevelActors call under way; null outside one (a data class's components
// cannot name placed actors).
std::vector<PendingActorReference>* g_pendingReferences = nullptr;

// The named-actor form of an object reference member: true when the value has that form (the
// reference is then deferred, or its problem noted).
bool TryDeferActorReference(ObjectBase& object, const std::vector<PropertyDescriptor*>& members, const JsonMember& member,
                            const std::string& where, std::vector<std::string>& problems) {
  // A value that is no object, or has no "actor" key, is not this form; false sends it on to the
  // ordinary member reader.
  const JsonValue* name = member.value.IsObject() ? member.value.Find("actor") : nullptr;
  if (!name) return false;
  const std::string here = where + ": field 'members." + member.key + "'";
  for (PropertyDescriptor* descriptor : members) {
    if (!NamesEqual(descriptor->name, member.key.c_str())) continue;
    const PropertyKind kind = descriptor->Kind();
    // A member of several elements is refused as well, since the later store writes one value at
    // ValuePtr(holder).
    if ((kind != PropertyKind::ObjectRef && kind != PropertyKind::WeakObjectRef) || descriptor->elementCount > 1) {
      problems.push_back(here + ": only an object reference member can name a placed actor");
    } else if (!name->IsString() || name->AsString().empty() || member.value.Members().size() != 1) {
      problems.push_back(here + ": expects {\"actor\": \"name of a placed actor\"}");
    } else if (!g_pendingReferences) {
      problems.push_back(here + ": a placed actor can be named only in a level file");
    } else {
      PendingActorReference pending;
      pending.holder.Set(&object);
      // The kind test above is what permits this cast; strong and weak references are both handled
      // through ObjectRefPropertyDescriptor.
      pending.member = static_cast<const ObjectRefPropertyDescriptor*>(descriptor);
      pending.actorName = name->AsString();
      pending.where = here;
      g_pendingReferences->push_back(std::move(pending));
    }
    // True after a problem too, so that ApplyMembers does not try the same value again and report
    // it twice.
    return true;
  }
  // No member has this name; the key is left to SetMemberFromJsonByName.
  return false;
}

// Looks up each deferred name in the whole level, so an actor that was there before this file's
// actors can be named too. A reference that fails is reported and skipped, and its member keeps
// the value it had.
void ResolveActorReferences(Level& level, std::vector<PendingActorReference>& pending,
                            std::vector<std::string>& problems) {
  for (PendingActorReference& reference : pending) {
    ObjectBase* holder = reference.holder.Get();
    if (!holder) continue;  // its actor was not placed, or is gone: its problem is already listed
    const NameValue wanted(WideText::FromUtf8(reference.actorName));
    Actor* found = nullptr;
    // The scan has no early exit: should two actors match, the later entry is taken.
    for (Actor* actor : level.GetActorEntries())
      if (actor && actor->GetName() == wanted) found = actor;
    if (!found) {
      problems.push_back(reference.where + ": names no placed actor " + Quoted(reference.actorName));
      continue;
    }
    const ClassRecord* required = reference.member->referencedClass;
    // A member without a referencedClass accepts an actor of any class. Otherwise the class must
    // be the required one or derive from it, and this is checked before the pointer is stored.
    if (required && !ClassDerivesFrom(found->GetClass(), required)) {
      problems.push_back(reference.where + ": the placed actor " + Quoted(reference.actorName) + " is of class " +
                         found->GetClass()->name.ToNarrowString());
      continue;
    }
    reference.member->SetObjectValue(reference.member->ValuePtr(holder), found);
  }
}

void ApplyMembers(ObjectBase& object, const JsonValue& entry, const std::string& where, std::vector<std::string>& problems) {
  const JsonValue* it = entry.Find("members");
  if (!it) return;
  if (!it->IsObject()) {
    problems.push_back(where + ": field 'members': expects an object of member values");
    return;
  }
  // The member list comes from the object's actual class, so a data class or derived class brings
  // its own members along.
  const std::vector<PropertyDescriptor*>& members = GetClassReflection(object.GetClass())->AllMembers();
  for (const JsonMember& member : it->Members()) {
    // Tried before the ordinary reader, which would otherwise be handed the {"actor": ...} object
    // as a plain value.
    if (TryDeferActorReference(object, members, member, where, problems)) continue;
    std::string error;
    if (!SetMemberFromJsonByName(members, &object, member.key, member.value, error))
      problems.push_back(where + ": field 'members." + member.key + "': " + error);
  }
}

// A class by name or by class-file path, when it derives from base.
ClassRecord* ResolveClass(const std::string& text, const ClassRecord* base) {
  const WideText name = WideText::FromUtf8(text);
  ClassRecord* cls = nullptr;
  // A leading slash marks a path, tried as a data class first and through LoadClassByPath second.
  // A text such as "Actor" has no slash and is looked up by name.
  if (!text.empty() && text.front() == '/') {
    cls = LoadDataClass(name.View());
    if (!cls) cls = LoadClassByPath(name, base);
  } else {
    cls = FindClassByName(name.View());
  }
  // Needed for both branches: the name lookup is not told the base, so an actor class named in a
  // component entry is turned into null here.
  return cls && ClassDerivesFrom(cls, base) ? cls : nullptr;
}

// A missing name and a name that is no string both give an empty text, which the callers treat as
// an unnamed entry.
std::string EntryName(const JsonValue& entry) {
  const JsonValue* it = entry.Find("name");
  return it && it->IsString() ? it->AsString() : std::string();
}

// A field that the code below reads must also stand in its list, or ReportUnknownFields lists it
// as unknown although it is applied.
const char* const kActorFields[] = {"class", "name", "location", "rotation", "scale", "tags", "members", "components"};
const char* const kComponentFields[] = {"class", "name", "attachTo", "socket", "location", "rotation", "scale", "tags", "members"};

// N is deduced from the array, so a field can be added to a list without changing a count. Unknown
// fields are only reported; the caller goes on with the entry.
template <size_t N>
void ReportUnknownFields(const JsonValue& entry, const char* const (&known)[N], const std::string& where,
                         std::vector<std::string>& problems) {
  for (const JsonMember& field : entry.Members()) {
    bool found = false;
    for (const char* name : known) found = found || field.key == name;
    if (!found) problems.push_back(where + ": field " + Quoted(field.key) + ": unknown field");
  }
}

ActorComponent* FindComponentNamed(const Actor& actor, NameValue name) {
  for (ActorComponent* component : actor.GetComponents())
    if (component->GetName() == name) return component;
  return nullptr;
}

// The "components" section of data-defined actor classes: the same entries as in level files.
const bool gComponentsSection = [] {
  // Runs during static initialization. The bool exists to give the registration a place to run.
  DataClassSectionHandler handler;
  handler.check = [](const JsonValue& section, std::vector<std::string>& problems) {
    // Tried on a scratch actor, so the check finds exactly what loading would.
    Actor* scratch = CreateObject<Actor>(GetTemporaryPackage());
    if (!scratch) return;
    // The empty prefix makes the lines start with "component 0" and leaves naming the file or
    // class to whoever reads the problems.
    ApplyComponentEntries(*scratch, section, std::string(), problems);
    Destroy(scratch);
  };
  handler.apply = [](ObjectBase* object, const JsonValue& section, const ClassRecord* dataClass) {
    auto* actor = CastObject<Actor>(object);
    if (!actor) return;  // not an actor class: the section has nothing to add to
    std::vector<std::string> problems;
    ApplyComponentEntries(*actor, section, dataClass->name.ToNarrowString(), problems);
    (void)problems;  // reported once by the class check at load
  };
  RegisterDataClassSection("components", std::move(handler));
  return true;
}();

}  // namespace

// The three fields are read independently. With a bad "location" and a "scale" of [2, 2, 2], the
// location keeps its default, one problem is added and the scale is still 2 on each axis.
Transform ReadEntryTransform(const JsonValue& entry, const std::string& where, std::vector<std::string>& problems) {
  Vector3 location, scale = Vector3::One();
  Rotation rotation;
  float v[3];
  if (const JsonValue* it = entry.Find("location")) {
    if (ReadTriple(*it, v)) location = {v[0], v[1], v[2]};
    else problems.push_back(where + ": field 'location': expects [x, y, z]");
  }
  if (const JsonValue* it = entry.Find("rotation")) {
    if (ReadTriple(*it, v)) rotation = {v[0], v[1], v[2]};
    else problems.push_back(where + ": field 'rotation': expects [pitch, yaw, roll] in degrees");
  }
  if (const JsonValue* it = entry.Find("scale")) {
    if (ReadTriple(*it, v)) scale = {v[0], v[1], v[2]};
    else problems.push_back(where + ": field 'scale': expects [x, y, z]");
  }
  return Transform(rotation, location, scale);
}

// Works on the text and the path mapping alone and does not ask whether the file exists. The
// outputs may already be changed when it answers false, so use them only after true.
bool ResolveLevelName(std::u16string_view nameOrPath, std::u16string& objectPath, std::filesystem::path& file,
                      std::u16string& shortName) {
  if (nameOrPath.empty()) return false;
  if (nameOrPath.front() == u'/') {
    objectPath = std::u16string(nameOrPath);
  } else {
    // "Cellar" becomes "/Data/levels/Cellar.Cellar".
    objectPath = std::u16string(kLevelFolderPath) + std::u16string(nameOrPath) + u"." + std::u16string(nameOrPath);
  }
  if (!MapObjectPathToDataFile(objectPath, file)) return false;
  const size_t dot = objectPath.rfind(u'.');
  const size_t slash = objectPath.rfind(u'/');
  // Takes what lies between the last slash and the last dot. In "/Data/levels/Cellar.Cellar" the
  // slash is at 12 and the dot at 19, so 6 characters from 13 give "Cellar". A dot before the
  // slash belongs to a folder name, and the rest of the path is taken instead.
  shortName = objectPath.substr(slash + 1, dot == std::u16string::npos || dot < slash ? std::u16string::npos : dot - slash - 1);
  return !shortName.empty();
}

bool ResolveExistingLevel(std::u16string_view nameOrPath, std::u16string& objectPath, std::u16string& shortName) {
  std::filesystem::path file;
  std::error_code error;
  // The error_code overload does not throw, so a file system error simply counts as no such file.
  return ResolveLevelName(nameOrPath, objectPath, file, shortName) && std::filesystem::is_regular_file(file, error);
}

bool DoesLevelExist(std::u16string_view nameOrPath) {
  std::u16string objectPath, shortName;
  return ResolveExistingLevel(nameOrPath, objectPath, shortName);
}

// Empty when the name cannot be resolved; the level's file need not exist.
std::u16string GetShortLevelName(std::u16string_view nameOrPath) {
  std::u16string objectPath, shortName;
  std::filesystem::path file;
  return ResolveLevelName(nameOrPath, objectPath, file, shortName) ? shortName : std::u16string();
}

JsonValue ReadLevelFile(const std::filesystem::path& file, std::vector<std::string>& problems) {
  // Level files that could not be read or were no JSON object: a later request is answered from here.
  static auto* failed = new std::map<std::string, std::string>;
  // Entries are not removed, so a file that failed once stays failed for the rest of the process,
  // even after a change on disk. Files that parsed are not kept and are read anew on each call.
  // The key is the path's text, so two spellings of one path are remembered apart.
  if (auto it = failed->find(file.string()); it != failed->end()) {
    problems.push_back(it->second);
    return JsonValue::MakeDiscarded();
  }
  std::string problem;
  JsonValue root = ReadJsonFile(file, problem, DataFileKind::Json, &problems);
  // Valid JSON of another kind is turned into a discarded value, which leaves callers a single
  // test, IsDiscarded, for every failure.
  if (!root.IsDiscarded() && !root.IsObject()) {
    problem = file.string() + ": is not a JSON object";
    root = JsonValue::MakeDiscarded();
  }
  if (root.IsDiscarded()) {
    problems.push_back(problem);
    (*failed)[file.string()] = problem;
  }
  return root;
}

// Entries are applied in list order. An "attachTo" can therefore name a component the actor
// already has or one made by an earlier entry, but not one that comes later in the list.
void ApplyComponentEntries(Actor& actor, const JsonValue& entries, const std::string& where,
                           std::vector<std::string>& problems) {
  if (!entries.IsArray()) {
    problems.push_back((where.empty() ? "" : where + ": ") + "field 'components': expects a list of components");
    return;
  }
  for (size_t index = 0; index < entries.Items().size(); ++index) {
    const JsonValue& entry = entries.Items()[index];
    const std::string name = EntryName(entry);
    const std::string here = (where.empty() ? "" : where + ": ") + "component " + std::to_string(index) +
                             (name.empty() ? "" : " " + Quoted(name));
    if (!entry.IsObject()) {
      problems.push_back(here + ": is not an object");
      continue;
    }
    ReportUnknownFields(entry, kComponentFields, here, problems);
    // An unnamed entry gets the none name, which skips the search below, so it asks for a new
    // component rather than changing an existing one.
    const NameValue componentName = name.empty() ? NameValue() : NameValue(WideText::FromUtf8(name));
    ActorComponent* component = componentName.IsNone() ? nullptr : FindComponentNamed(actor, componentName);
    const JsonValue* classField = entry.Find("class");
    if (!component) {
      if (!classField || !classField->IsString()) {
        problems.push_back(here + ": field 'class': a new component needs its class");
        continue;
      }
      ClassRecord* cls = ResolveClass(classField->AsString(), ActorComponent::StaticClass());
      if (!cls || cls->IsAbstract()) {
        problems.push_back(here + ": field 'class': unknown component class " + Quoted(classField->AsString()));
        continue;
      }
      component = actor.CreateComponent(cls, componentName);
      if (!component) {
        problems.push_back(here + ": field 'name': the component cannot be made under this name");
        continue;
      }
      if (auto* placed = CastObject<PlacedComponent>(component)) {
        // The root is the default parent. For an actor without a root and the entries A and B,
        // both placed and without "attachTo", A finds no parent and becomes the root, then B
        // attaches to A.
        PlacedComponent* parent = actor.GetRootComponent();
        if (const JsonValue* it = entry.Find("attachTo")) {
          auto* named = it->IsString() ? CastObject<PlacedComponent>(FindComponentNamed(
                                             actor, NameValue(WideText::FromUtf8(it->AsString()))))
                                       : nullptr;
          // A bad "attachTo" is reported, and the component still falls back to the root.
          if (named) parent = named;
          else problems.push_back(here + ": field 'attachTo': names no placed component of the actor");
        }
        NameValue socket;
        if (const JsonValue* it = entry.Find("socket"); it && it->IsString())
          socket = NameValue(WideText::FromUtf8(it->AsString()));
        // The socket counts only when there is a parent to attach to.
        if (!parent) actor.AssignRootComponent(placed);
        else if (!placed->AttachInConstructor(parent, socket)) problems.push_back(here + ": field 'attachTo': cannot attach there");
      }
    } else if (classField &&
               (!classField->IsString() ||
                !ClassChainTest(component, ResolveClass(classField->AsString(), ActorComponent::StaticClass())))) {
      // Only reported: the component keeps its class, and the rest of the entry is still applied
      // to it.
      problems.push_back(here + ": field 'class': the actor's component " + Quoted(name) + " is of class " +
                         component->GetClass()->name.ToNarrowString());
    }
    // An entry with none of the three fields leaves the component's transform alone. One field is
    // enough to replace the whole transform: a lone "location" also sets the default rotation and
    // a scale of one.
    if (auto* placed = CastObject<PlacedComponent>(component);
        placed && (entry.Contains("location") || entry.Contains("rotation") || entry.Contains("scale")))
      placed->SetRelativeTransform(ReadEntryTransform(entry, here, problems));
    ApplyTags(component->componentTags, entry, here, problems);
    ApplyMembers(*component, entry, here, problems);
    // Comes last so that OnLoaded finds the tags and members in place. References to placed actors
    // are still unset at this point in a level file.
    component->OnLoaded(ObjectBase::kLoadedFromData);
  }
}

namespace {

// One placed actor of a level file; null (with the problem) when it cannot be spawned.
Actor* SpawnActorEntry(World& world, Level& level, const JsonValue& entry, const std::string& where, const Transform& offset,
                       std::vector<std::string>& problems) {
  if (!entry.IsObject()) {
    problems.push_back(where + ": is not an object");
    return nullptr;
  }
  ReportUnknownFields(entry, kActorFields, where, problems);
  const JsonValue* classField = entry.Find("class");
  if (!classField || !classField->IsString()) {
    problems.push_back(where + ": field 'class': every actor needs its class");
    return nullptr;
  }
  ClassRecord* cls = ResolveClass(classField->AsString(), Actor::StaticClass());
  if (!cls || cls->IsAbstract()) {
    problems.push_back(where + ": field 'class': unknown actor class " + Quoted(classField->AsString()));
    return nullptr;
  }
  // Everything that can rule out the entry's class has been checked by now, so a rejected class
  // costs no spawn.
  ActorSpawnParameters params;
  params.level = &level;
  const std::string name = EntryName(entry);
  if (!name.empty()) params.name = NameValue(WideText::FromUtf8(name));
  // The order of the product matters, as transforms do not commute: the entry's transform is
  // applied first and the offset after it.
  const Transform transform = ReadEntryTransform(entry, where, problems) * offset;
  // Captures locals and parameters by reference, so it must not be kept or run after this function
  // returns. OnLoaded comes last here too, after the actor's own values and its components.
  params.prepare = [&](Actor& actor) {
    ApplyTags(actor.tags, entry, where, problems);
    ApplyMembers(actor, entry, where, problems);
    if (const JsonValue* it = entry.Find("components")) ApplyComponentEntries(actor, *it, where, problems);
    actor.OnLoaded(ObjectBase::kLoadedFromData);
  };
  Actor* actor = world.CreateActorWithTransform(cls, transform, params);
  // Problems noted by prepare may already stand in the list before this one.
  if (!actor) problems.push_back(where + ": field 'name': the actor could not be spawned (a name taken in the level?)");
  return actor;
}

}  // namespace

// The count includes the script object: a script and three good actors answer 4. An entry that
// cannot be spawned lowers the count but does not stop the others.
int SpawnLevelActors(World& world, Level& level, const JsonValue& levelFile, const std::string& fileLabel,
                     const Transform& offset, std::vector<std::string>& problems) {
  // "streaming" is accepted as a known field but is not acted on here.
  for (const JsonMember& field : levelFile.Members())
    if (field.key != "actors" && field.key != "streaming" && field.key != "script")
      problems.push_back(fileLabel + ": field " + Quoted(field.key) + ": unknown field");
  int spawned = 0;
  std::vector<PendingActorReference> pending;
  // Kept so that a call made while another is under way hands the outer call its own list back.
  std::vector<PendingActorReference>* outer = g_pendingReferences;
  g_pendingReferences = &pending;
  // Puts the pointer back on every way out, early returns included. Without it the global would go
  // on pointing at this call's pending list after that is gone.
  struct Restore {
    std::vector<PendingActorReference>*& slot;
    std::vector<PendingActorReference>* value;
    ~Restore() { slot = value; }
  } restore{g_pendingReferences, outer};
  // The level's script object first, so the placed actors find it at their start of play.
  if (const JsonValue* script = levelFile.Find("script")) {
    // The script is an ordinary actor entry and gets the same offset. The level holds it weakly,
    // so GetScriptActor answers null if nothing was spawned.
    level.scriptActor_.Set(SpawnActorEntry(world, level, *script, fileLabel + ": script", offset, problems));
    if (level.GetScriptActor()) ++spawned;
  }
  const JsonValue* actors = levelFile.Find("actors");
  if (!actors) {
    // A file without "actors" may still have a script whose members name actors of the level.
    ResolveActorReferences(level, pending, problems);
    return spawned;
  }
  if (!actors->IsArray()) {
    problems.push_back(fileLabel + ": field 'actors': expects a list of actors");
    return spawned;
  }
  // A file of many bad actors lists the first few problems and counts the rest.
  const size_t from = problems.size();
  size_t unlisted = 0;
  for (size_t index = 0; index < actors->Items().size(); ++index) {
    const JsonValue& entry = actors->Items()[index];
    const std::string name = EntryName(entry);
    const std::string where = fileLabel + ": actor " + std::to_string(index) + (name.empty() ? "" : " " + Quoted(name));
    if (SpawnActorEntry(world, level, entry, where, offset, problems)) ++spawned;
    // Trimmed after each actor, so the list cannot grow with the number of bad entries. With a
    // limit of 10 and from at 2, a size of 15 means 13 new problems: 3 are added to unlisted and
    // the list is cut to 12.
    if (problems.size() - from > kMaxProblemsPerFile) {
      unlisted += problems.size() - from - kMaxProblemsPerFile;
      problems.resize(from + kMaxProblemsPerFile);
    }
  }
  if (unlisted > 0) CapFileProblems(problems, fileLabel, from, unlisted);
  // Runs after the cap, so problems with references are listed in addition to the capped ones. It
  // has to follow the loop, since the first actor may name the last.
  ResolveActorReferences(level, pending, problems);
  return spawned;
}

std::vector<std::string> CheckLevelFile(const std::filesystem::path& file) {
  std::vector<std::string> problems;
  const JsonValue root = ReadLevelFile(file, problems);
  // The reason is already in the list, and there is nothing to spawn from.
  if (root.IsDiscarded()) return problems;
  World* scratch = CreateObject<World>(GetTemporaryPackage());
  if (!scratch) return problems;
  // Uses the real spawning code, so the check reports what a load would report.
  SpawnLevelActors(*scratch, *scratch->GetPersistentLevel(), root, file.string(), Transform(), problems);
  // Checks that each streamed level is named properly and has a file; the streamed files
  // themselves are not opened.
  if (const JsonValue* it = root.Find("streaming")) {
    const std::string where = file.string();
    if (!it->IsArray()) problems.push_back(where + ": field 'streaming': expects a list of levels");
    else
      for (size_t i = 0; i < it->Items().size(); ++i) {
        const JsonValue& entry = it->Items()[i];
        std::u16string objectPath, shortName;
        std::filesystem::path levelFile;
        const JsonValue* level = entry.Find("level");
        const std::string here = where + ": streaming " + std::to_string(i);
        std::error_code error;
        // Resolving comes first because it fills in levelFile, which the existence test below
        // needs.
        if (!level || !level->IsString() ||
            !ResolveLevelName(Utf8ToUtf16(level->AsString()), objectPath, levelFile, shortName))
          problems.push_back(here + ": field 'level': expects a level name");
        else if (!std::filesystem::is_regular_file(levelFile, error))
          problems.push_back(here + ": field 'level': no level file " + levelFile.string());
      }
  }
  // The world is destroyed first, so that its objects are among the destroyed ones when they are
  // collected.
  DestroyWorld(scratch);
  CollectDestroyedObjects();
  return problems;
}
