#pragma once
// Registration by hand. Each reflected class lists its reflected members (by member pointer),
// its script-callable functions and its script events in one Describe block in its source file:
//
//   GW_DESCRIBE_CLASS(Hero, d) {
//     d.Member("Health", &Hero::Health).Member("Name", &Hero::Name).Member("Kind", &Hero::Kind);
//     d.Function("Heal", &Hero::Heal, {"Amount"}).Function("IsAlive", &Hero::IsAlive);
//     d.Event<void(int32_t)>("OnHit", {"Damage"});
//   }
//
// GW_MEMBER(d, Health) and GW_FUNCTION(d, Heal, {"Amount"}) take the name from the member, and
// d.Event(OnHit) describes a ScriptEvent (ScriptEvent.h) declared once with its name and
// signature. Types may be namespaced (GW_DESCRIBE_CLASS(game::Lamp, d)); structs and
// enumerations register under their unqualified name. A duplicate member, function or event
// name is refused when the description is finished (a failed check).
//
// Structs use GW_DESCRIBE_STRUCT(Type, d) { d.Member(...); } (d.Parent<Base>() for a C++ base),
// enumerations GW_ENUM(Type, {"A", Type::A}, ...). The member kind follows from the C++ type:
// bool and the integer widths, float, enumerations, NameValue, WideText, DisplayText,
// DynamicArray<T>, EightByteKeyMap<K, V>, pointers to objects, ClassRecord* (ClassMember<Base>
// to require a base), LazyObjectReference, LazyClassReference, ScriptDelegate,
// ScriptMulticastDelegate, described structs, and fixed C arrays of any of them.
//
// This header is for the source file that describes the type: a class's header needs only
// GW_CLASS (ObjectBase.h) and, for the script events it declares, ScriptEvent.h.
#include <array>
#include <bit>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

#include "core/DynamicArray.h"
#include "core/EightByteKeyMap.h"
#include "core/WideText.h"
#include "runtime/object/LazyObjectReference.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/reflect/ArrayPropertyDescriptor.h"
#include "runtime/reflect/BoolPropertyDescriptor.h"
#include "runtime/reflect/BytePropertyDescriptor.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/ClassRefPropertyDescriptor.h"
#include "runtime/reflect/DeferredRegistry.h"
#include "runtime/reflect/DelegatePropertyDescriptor.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/reflect/DisplayTextPropertyDescriptor.h"
#include "runtime/reflect/EnumDescriptor.h"
#include "runtime/reflect/EnumPropertyDescriptor.h"
#include "runtime/reflect/FindBoolBitLocation.h"
#include "runtime/reflect/FloatPropertyDescriptor.h"
#include "runtime/reflect/FunctionDescriptor.h"
#include "runtime/reflect/Int32PropertyDescriptor.h"
#include "runtime/reflect/LazyClassRefPropertyDescriptor.h"
#include "runtime/reflect/LazyObjectRefPropertyDescriptor.h"
#include "runtime/reflect/MapPropertyDescriptor.h"
#include "runtime/reflect/MulticastEventPropertyDescriptor.h"
#include "runtime/reflect/ObjectRefPropertyDescriptor.h"
#include "runtime/reflect/PropertyFlags.h"
#include "runtime/reflect/ScriptDelegate.h"
#include "runtime/reflect/ScriptMulticastDelegate.h"
#include "runtime/reflect/StructDescriptor.h"
#include "runtime/reflect/StructPropertyDescriptor.h"
#include "runtime/reflect/TextPropertyDescriptor.h"
#include "runtime/reflect/UInt32PropertyDescriptor.h"
#include "runtime/reflect/Value8PropertyDescriptor.h"
#include "runtime/reflect/ValueDescriber.h"

// A script event declared once with its name and signature (ScriptEvent.h).
template <class Signature>
class ScriptEvent;

// The byte offset a data member pointer stands for (the ABI stores it as the offset itself).
template <class M, class T>
int32_t MemberOffset(M T::*member) {
  static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "data member pointers hold their offset");
  return static_cast<int32_t>(std::bit_cast<std::ptrdiff_t>(member));
}

// The members common to classes and structs.
template <class T, class Self>
class MemberDescriber {
 public:
  using ThisType = T;  // the described type, for GW_MEMBER and GW_FUNCTION

  explicit MemberDescriber(PropertyOwner& owner) : owner_(owner) {}

  template <class M>
  Self& Member(const char* name, M T::*member, uint64_t flags = 0) {
    DescribeValueOfType<M>(&owner_, name, MemberOffset(member), flags);
    return This();
  }
  // A member of a struct member, described on the holder under its own name: the holder keeps
  // the struct as one value while the runtime still sees the member where it lies.
  template <class S, class M>
  Self& NestedMember(const char* name, S T::*outer, M S::*inner, uint64_t flags = 0) {
    DescribeValueOfType<M>(&owner_, name, MemberOffset(outer) + MemberOffset(inner), flags);
    return This();
  }
  // A class reference limited to Base and classes derived from it.
  template <class Base>
  Self& ClassMember(const char* name, ClassRecord* T::*member, uint64_t flags = 0) {
    ValueDescriber<ClassRecord*>::Make(&owner_, name, MemberOffset(member), flags, Base::StaticClass());
    return This();
  }
  // A weak object member whose class test is a class the describing file only declares: a lower
  // layer holds an upper layer's object through a base it can see, and still loads only objects
  // of the upper class. Saved as any object member.
  template <class M>
  Self& WeakMemberOfClass(const char* name, WeakObjectPtr<M> T::*member, ClassRecord* cls, uint64_t flags = 0) {
    value_describer::MakeWeakObjectRef(&owner_, name, MemberOffset(member), flags, cls);
    return This();
  }
  // A bool kept in a bit field of the plain member holder (C++ cannot point at the bit): the
  // setter writes it, setter(Holder&, bool), and FindBoolBitLocation finds its byte and mask.
  template <class Holder, class Setter>
  Self& BoolBit(const char* name, Holder T::*holder, Setter setter, uint64_t flags = 0) {
    BoolBitProbeOf<Holder, Setter> probe(setter);
    FindBoolBitLocation(probe, static_cast<int32_t>(sizeof(Holder)));
    BoolPropertyDescriptor::Construct(AllocateDescriptor<BoolPropertyDescriptor>(&owner_, name),
                                      MemberOffset(holder) + probe.byteOffset, flags, static_cast<uint8_t>(probe.mask));
    return This();
  }

 protected:
  Self& This() { return static_cast<Self&>(*this); }
  PropertyOwner& owner_;
};

namespace describe_detail {

template <class... Args>
struct Layout {
  std::array<int32_t, sizeof...(Args) + 1> offsets{};  // the parameters, then the return slot
  int32_t size = 0;
  int32_t alignment = 1;
};

template <class R, class... Args>
Layout<Args...> MakeLayout() {
  Layout<Args...> layout;
  int32_t at = 0;
  size_t i = 0;
  auto place = [&](int32_t size, int32_t align) {
    at = (at + align - 1) / align * align;
    layout.offsets[i++] = at;
    at += size;
    if (align > layout.alignment) layout.alignment = align;
  };
  (place(sizeof(std::remove_cvref_t<Args>), alignof(std::remove_cvref_t<Args>)), ...);
  if constexpr (!std::is_void_v<R>) place(sizeof(R), alignof(R));
  else layout.offsets[i] = at;
  layout.size = (at + layout.alignment - 1) / layout.alignment * layout.alignment;
  return layout;
}

// Describes the parameters and the return slot of a function of signature R(Args...).
template <class R, class... Args, class Names = std::initializer_list<const char*>>
Layout<Args...> DescribeSignature(FunctionDescriptor& function, const Names& names) {
  const Layout<Args...> layout = MakeLayout<R, Args...>();
  const char* const* name = names.begin();
  size_t i = 0;
  [[maybe_unused]] auto describe = [&]<class A>(std::type_identity<A>) {
    const char* parameterName = name != names.end() ? *name++ : "Parameter";
    uint64_t flags = kParameterFlag;
    if constexpr (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>) flags |= kOutParameterFlag;
    DescribeValueOfType<std::remove_cvref_t<A>>(&function, parameterName, layout.offsets[i++], flags);
  };
  (describe(std::type_identity<Args>{}), ...);
  (void)describe;
  if constexpr (!std::is_void_v<R>) {
    function.returnValue = DescribeValueOfType<R>(&function, "ReturnValue", layout.offsets[sizeof...(Args)], kParameterFlag | kReturnFlag);
  }
  function.parametersSize = layout.size;
  function.parametersAlignment = layout.alignment;
  return layout;
}

// Calls f with the parameters read from the block and stores its result in the return slot.
template <class R, class... Args, class F>
void InvokeFromBlock(const Layout<Args...>& layout, void* block, F&& f) {
  auto* bytes = static_cast<unsigned char*>(block);
  auto call = [&]<size_t... I>(std::index_sequence<I...>) -> R {
    return f(*reinterpret_cast<std::remove_cvref_t<Args>*>(bytes + layout.offsets[I])...);
  };
  if constexpr (std::is_void_v<R>) {
    call(std::index_sequence_for<Args...>{});
  } else {
    *reinterpret_cast<R*>(bytes + layout.offsets[sizeof...(Args)]) = call(std::index_sequence_for<Args...>{});
  }
}

template <class Signature>
struct SignatureOf;
template <class R, class... Args>
struct SignatureOf<R(Args...)> {
  static void Describe(FunctionDescriptor& function, std::initializer_list<const char*> names) {
    DescribeSignature<R, Args...>(function, names);
  }
};

}  // namespace describe_detail

template <class T>
class ClassDescriber : public MemberDescriber<T, ClassDescriber<T>> {
 public:
  explicit ClassDescriber(ClassReflection& reflection)
      : MemberDescriber<T, ClassDescriber<T>>(reflection), reflection_(reflection) {}

  // A script-callable member function.
  template <class R, class... Args>
  ClassDescriber& Function(const char* name, R (T::*method)(Args...), std::initializer_list<const char*> names = {}) {
    return Native(name, method, names, 0);
  }
  template <class R, class... Args>
  ClassDescriber& Function(const char* name, R (T::*method)(Args...) const, std::initializer_list<const char*> names = {}) {
    return Native(name, method, names, 0);
  }
  // A static script-callable function (the object it is called on is ignored).
  template <class R, class... Args>
  ClassDescriber& Function(const char* name, R (*function)(Args...), std::initializer_list<const char*> names = {}) {
    FunctionDescriptor& f = Add(name, FunctionFlag_Native | FunctionFlag_Static);
    const auto layout = describe_detail::DescribeSignature<R, Args...>(f, names);
    f.thunk = [function, layout](ObjectBase*, void* block) {
      describe_detail::InvokeFromBlock<R, Args...>(layout, block, function);
    };
    return *this;
  }
  // A script event the game raises by name; without a native implementation it is recorded.
  template <class Signature>
  ClassDescriber& Event(const char* name, std::initializer_list<const char*> names = {}) {
    describe_detail::SignatureOf<Signature>::Describe(Add(name, FunctionFlag_Event), names);
    return *this;
  }
  // A script event with its native implementation.
  template <class R, class... Args>
  ClassDescriber& Event(const char* name, R (T::*method)(Args...), std::initializer_list<const char*> names = {}) {
    return Native(name, method, names, FunctionFlag_Event);
  }
  // A script event declared as a ScriptEvent: its name and signature come from the declaration.
  template <class R, class... Args>
  ClassDescriber& Event(const ScriptEvent<R(Args...)>& event) {
    describe_detail::DescribeSignature<R, Args...>(Add(event.Text(), FunctionFlag_Event), event.ParameterNames());
    return *this;
  }
  template <class R, class... Args>
  ClassDescriber& Event(const ScriptEvent<R(Args...)>& event, R (T::*method)(Args...)) {
    FunctionDescriptor& f = Add(event.Text(), FunctionFlag_Native | FunctionFlag_Event);
    Bind<decltype(method), R, Args...>(f, method, describe_detail::DescribeSignature<R, Args...>(f, event.ParameterNames()));
    return *this;
  }

  ClassReflection& Reflection() { return reflection_; }

 private:
  FunctionDescriptor& Add(const char* name, uint32_t flags) {
    FunctionDescriptor* f = reflection_.MakeFunction(NameValue(name));
    f->functionFlags = flags;
    reflection_.AddChildFunction(f);
    reflection_.AddFunctionToNameMap(f->name, f);
    return *f;
  }
  template <class Method, class R, class... Args>
  void Bind(FunctionDescriptor& f, Method method, const describe_detail::Layout<Args...>& layout) {
    f.thunk = [method, layout](ObjectBase* self, void* block) {
      T* object = static_cast<T*>(self);
      describe_detail::InvokeFromBlock<R, Args...>(layout, block, [&](auto&... args) -> R { return (object->*method)(args...); });
    };
  }
  template <class R, class... Args>
  ClassDescriber& Native(const char* name, R (T::*method)(Args...), std::initializer_list<const char*> names, uint32_t flags) {
    FunctionDescriptor& f = Add(name, FunctionFlag_Native | flags);
    Bind<decltype(method), R, Args...>(f, method, describe_detail::DescribeSignature<R, Args...>(f, names));
    return *this;
  }
  template <class R, class... Args>
  ClassDescriber& Native(const char* name, R (T::*method)(Args...) const, std::initializer_list<const char*> names, uint32_t flags) {
    FunctionDescriptor& f = Add(name, FunctionFlag_Native | flags);
    Bind<decltype(method), R, Args...>(f, method, describe_detail::DescribeSignature<R, Args...>(f, names));
    return *this;
  }

  ClassReflection& reflection_;
};

template <class T>
class StructDescriber : public MemberDescriber<T, StructDescriber<T>> {
 public:
  explicit StructDescriber(StructDescriptor& descriptor)
      : MemberDescriber<T, StructDescriber<T>>(descriptor), descriptor_(descriptor) {}
  // The struct derives from Base (a described struct); Base's members come first.
  template <class Base>
  StructDescriber& Parent() {
    static_assert(std::is_base_of_v<Base, T>);
    descriptor_.parent = StructOf<Base>();
    return *this;
  }

 private:
  StructDescriptor& descriptor_;
};

template <class T>
const StructDescriptor* BuildStructDescriptor(const char* name, void (*describe)(StructDescriber<T>&)) {
  auto* descriptor = new StructDescriptor(name, sizeof(T), alignof(T));  // kept for the process
  descriptor->operations = StructOperationsFor<T>();  // registered by name before main
  StructDescriber<T> describer(*descriptor);
  describe(describer);
  descriptor->Finish();
  CheckDistinctMemberNames(descriptor->AllMembers(), name, "its GW_DESCRIBE_STRUCT");
  return descriptor;
}

// The type's name without its namespaces ("game::Lamp" registers as "Lamp").
constexpr const char* UnqualifiedTypeName(const char* spelled) {
  const char* last = spelled;
  for (const char* at = spelled; *at; ++at)
    if (at[0] == ':' && at[1] == ':') last = at + 2;
  return last;
}

// Unique identifiers for the registration helpers: the type is never pasted into a name, so
// namespaced and templated types register too.
#define GW_DESCRIBE_CONCAT_INNER(a, b) a##b
#define GW_DESCRIBE_CONCAT(a, b) GW_DESCRIBE_CONCAT_INNER(a, b)
#define GW_DESCRIBE_UNIQUE(prefix) GW_DESCRIBE_CONCAT(prefix, __COUNTER__)

#define GW_DESCRIBE_CLASS(Type, describer) GW_DESCRIBE_CLASS_AS(Type, describer, GW_DESCRIBE_UNIQUE(gwDescribeClass_))
#define GW_DESCRIBE_CLASS_AS(Type, describer, Fn) GW_DESCRIBE_CLASS_ATTACHED(Type, describer, Fn, ::AttachClassDescribe)
// The one shape of a class description: Attach is the function that records it (the class's own
// block here, further blocks in DescribeMore.h).
#define GW_DESCRIBE_CLASS_ATTACHED(Type, describer, Fn, Attach)                                       \
  static void Fn(ClassDescriber<Type>& describer);                                                    \
  static const bool GW_DESCRIBE_CONCAT(Fn, _attached) = Attach(                                       \
      &Type::StaticClass,                                                                             \
      [](ClassReflection& reflection) {                                                               \
        ClassDescriber<Type> d(reflection);                                                           \
        Fn(d);                                                                                        \
      },                                                                                              \
      __FILE__);                                                                                      \
  static void Fn(ClassDescriber<Type>& describer)

#define GW_DESCRIBE_STRUCT(Type, describer) GW_DESCRIBE_STRUCT_AS(Type, describer, GW_DESCRIBE_UNIQUE(gwDescribeStruct_))
#define GW_DESCRIBE_STRUCT_AS(Type, describer, Fn)                                                   \
  static void Fn(StructDescriber<Type>& describer);                                                   \
  template <>                                                                                         \
  const StructDescriptor* StructOf<Type>() {                                                          \
    static const StructDescriptor* const descriptor = BuildStructDescriptor<Type>(::UnqualifiedTypeName(#Type), &Fn); \
    return descriptor;                                                                                \
  }                                                                                                   \
  static const bool GW_DESCRIBE_CONCAT(Fn, _registered) =                                            \
      (RegisterStructOperations(::UnqualifiedTypeName(#Type), StructOperationsFor<Type>()),           \
       DeferredRegistry::AddStruct(&StructOf<Type>, NameValue(::UnqualifiedTypeName(#Type))), true);   \
  static void Fn(StructDescriber<Type>& describer)

#define GW_ENUM(Type, ...) GW_ENUM_AS(GW_DESCRIBE_UNIQUE(gwEnumDescribed_), Type, __VA_ARGS__)
#define GW_ENUM_AS(Flag, Type, ...)                                                                   \
  template <>                                                                                         \
  const EnumDescriptor* EnumOf<Type>() {                                                              \
    static const EnumDescriptor* const descriptor = BuildEnumDescriptor(::UnqualifiedTypeName(#Type), {__VA_ARGS__}); \
    return descriptor;                                                                                \
  }                                                                                                   \
  static const bool Flag = (DeferredRegistry::AddEnum(&EnumOf<Type>, NameValue(::UnqualifiedTypeName(#Type))), true)

// A member described under its own name: GW_MEMBER(d, Health) is d.Member("Health", &T::Health)
// for the type the describer d describes; extra arguments (flags) follow the member.
#define GW_MEMBER(describer, member, ...) \
  (describer).Member(#member, &std::remove_reference_t<decltype(describer)>::ThisType::member __VA_OPT__(, ) __VA_ARGS__)
// A script-callable function described under its own name; parameter names may follow in braces.
#define GW_FUNCTION(describer, function, ...) \
  (describer).Function(#function, &std::remove_reference_t<decltype(describer)>::ThisType::function __VA_OPT__(, ) __VA_ARGS__)
