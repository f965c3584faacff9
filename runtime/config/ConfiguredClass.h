#pragma once
// ConfiguredClassKey: a configuration key whose value names a class the runtime makes, such as
// engine.ini [Engine] SessionClass. The key is declared to the configuration schema like any
// other; Find reads it and looks the class up by name, or loads it when the value is a data path
// ("/Data/<folder>/<Name>.<Name>", a data-defined class).
struct ClassRecord;

// The configuration file and section that name the classes the engine and its worlds make.
inline constexpr const char* kEngineConfigFile = "engine";
inline constexpr const char* kEngineConfigSection = "Engine";

class ConfiguredClassKey {
 public:
  // what names the kind of class in the error line: "no <what> class "<name>" (<file>.ini
  // [<section>] <key>)".
  ConfiguredClassKey(const char* file, const char* section, const char* key, const char* what);

  // The class the key names when it is a concrete class deriving from base. Null, quietly, when
  // there is no configuration store or the key is unset or empty; null with an error line in
  // logCategory when the name finds no such class.
  ClassRecord* Find(const ClassRecord* base, const char* logCategory) const;

 private:
  const char* file_;
  const char* section_;
  const char* key_;
  const char* what_;
};
