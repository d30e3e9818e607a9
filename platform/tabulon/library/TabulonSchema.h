// The schema of a project database (PRAGMA user_version is the schema version,
// PRAGMA application_id marks the file as ours). Every BLOB column comes last,
// so that walks never read the pages a BLOB overflows into.
#pragma once

#include <cstdint>

namespace tabulon {

// "QVXT".
inline constexpr std::int32_t ApplicationId = 0x51565854;
// Bytes per page: large BLOBs read and write in few pages, small files stay small.
inline constexpr int PageSize = 16384;
// The ids from which variables inserted beyond the built-in ones are numbered.
inline constexpr std::uint64_t FirstCustomVariableId = 411;
// Variable ids are 16 bits wide where the program keeps them.
inline constexpr std::uint64_t LastVariableId = 0xFFFF;
// The other enumerations stored as ids (creators, types, layouts, interpretations) are 8 bits wide.
inline constexpr std::uint64_t LastEnumerationValue = 0xFF;
// The walks of materials do not select is_null, and material.name carries no UNIQUE constraint. A
// row is flagged as null through the is_null column, which defaults to 0, so inserting a material
// under this name does not set the flag by itself.
inline constexpr const char* NullMaterialName = "NULL_MATERIAL";

inline constexpr const char* SchemaSql = R"sql(
CREATE TABLE project(
  id INTEGER PRIMARY KEY,
  guid TEXT UNIQUE);

CREATE TABLE project_property(
  id INTEGER PRIMARY KEY,
  project_id INTEGER NOT NULL REFERENCES project,
  property_type INTEGER NOT NULL,
  data_interpretation INTEGER NOT NULL,
  data BLOB);
CREATE INDEX project_property_by_project ON project_property(project_id);

CREATE TABLE phase(
  id INTEGER PRIMARY KEY,
  project_id INTEGER NOT NULL REFERENCES project,
  phase_type INTEGER NOT NULL,
  number INTEGER,
  name TEXT,
  parent_id INTEGER REFERENCES phase);
CREATE INDEX phase_by_project ON phase(project_id, phase_type, number);
CREATE INDEX phase_by_parent ON phase(parent_id, phase_type);

CREATE TABLE phase_parameter(
  id INTEGER PRIMARY KEY,
  phase_id INTEGER NOT NULL REFERENCES phase,
  parameter_type INTEGER NOT NULL,
  creator INTEGER NOT NULL,
  parent_id INTEGER,
  data_interpretation INTEGER,
  data BLOB);
CREATE INDEX phase_parameter_by_phase ON phase_parameter(phase_id);

CREATE TABLE step(
  id INTEGER PRIMARY KEY,
  phase_id INTEGER NOT NULL REFERENCES phase,
  number INTEGER NOT NULL,
  UNIQUE(phase_id, number));

CREATE TABLE mesh(
  id INTEGER PRIMARY KEY,
  project_id INTEGER NOT NULL REFERENCES project,
  dimension INTEGER NOT NULL,
  node_count INTEGER NOT NULL,
  coordinates BLOB NOT NULL);
CREATE INDEX mesh_by_project ON mesh(project_id);

CREATE TABLE mesh_component_type(
  id INTEGER PRIMARY KEY,
  description TEXT NOT NULL,
  element_type INTEGER NOT NULL,
  integration_method INTEGER NOT NULL);

CREATE TABLE mesh_entity(
  id INTEGER PRIMARY KEY,
  mesh_id INTEGER NOT NULL REFERENCES mesh,
  name TEXT,
  creator INTEGER NOT NULL,
  component_type_id INTEGER NOT NULL REFERENCES mesh_component_type,
  component_count INTEGER NOT NULL,
  application INTEGER NOT NULL,
  data BLOB NOT NULL);
CREATE INDEX mesh_entity_by_mesh ON mesh_entity(mesh_id);

CREATE TABLE mesh_entity_link(
  id INTEGER PRIMARY KEY,
  source_id INTEGER NOT NULL REFERENCES mesh_entity ON DELETE CASCADE,
  target_id INTEGER NOT NULL REFERENCES mesh_entity ON DELETE CASCADE,
  link_type INTEGER NOT NULL,
  UNIQUE(source_id, link_type, target_id));
CREATE INDEX mesh_entity_link_by_target ON mesh_entity_link(target_id);

CREATE TABLE variable(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  origin TEXT NOT NULL DEFAULT '',
  quantity_id INTEGER NOT NULL DEFAULT 0);
CREATE INDEX variable_by_name ON variable(name, origin);

CREATE TABLE material(
  id INTEGER PRIMARY KEY,
  project_id INTEGER NOT NULL REFERENCES project,
  name TEXT,
  guid TEXT,
  parent_id INTEGER REFERENCES material,
  is_null INTEGER NOT NULL DEFAULT 0);
CREATE INDEX material_by_project ON material(project_id, parent_id);
CREATE INDEX material_by_parent ON material(parent_id);
CREATE INDEX material_by_guid ON material(guid);

CREATE TABLE material_parameter(
  id INTEGER PRIMARY KEY,
  material_id INTEGER NOT NULL REFERENCES material ON DELETE CASCADE,
  parameter_type INTEGER NOT NULL,
  data_interpretation INTEGER NOT NULL,
  data BLOB,
  UNIQUE(material_id, parameter_type));

CREATE TABLE suf(
  id INTEGER PRIMARY KEY,
  name TEXT,
  guid TEXT,
  mesh_entity_id INTEGER NOT NULL REFERENCES mesh_entity,
  structure_type INTEGER NOT NULL);
CREATE INDEX suf_by_mesh_entity ON suf(mesh_entity_id);

CREATE TABLE suf_phase_state(
  id INTEGER PRIMARY KEY,
  phase_id INTEGER NOT NULL REFERENCES phase,
  suf_id INTEGER NOT NULL REFERENCES suf,
  enabled INTEGER NOT NULL,
  material_id INTEGER REFERENCES material,
  UNIQUE(phase_id, suf_id));
CREATE INDEX suf_phase_state_by_material ON suf_phase_state(material_id);

CREATE TABLE suf_global_parameter(
  id INTEGER PRIMARY KEY,
  suf_id INTEGER NOT NULL REFERENCES suf,
  parameter_type INTEGER NOT NULL,
  creator INTEGER NOT NULL,
  data_layout INTEGER NOT NULL,
  component_size INTEGER NOT NULL,
  data_interpretation INTEGER NOT NULL,
  parent_id INTEGER,
  data BLOB);
CREATE INDEX suf_global_parameter_by_suf ON suf_global_parameter(suf_id);

CREATE TABLE suf_phase_parameter(
  id INTEGER PRIMARY KEY,
  phase_state_id INTEGER NOT NULL REFERENCES suf_phase_state,
  parameter_type INTEGER NOT NULL,
  creator INTEGER NOT NULL,
  data_layout INTEGER NOT NULL,
  component_size INTEGER NOT NULL,
  data_interpretation INTEGER NOT NULL,
  parent_id INTEGER,
  data BLOB);
CREATE INDEX suf_phase_parameter_by_state ON suf_phase_parameter(phase_state_id);

CREATE TABLE result(
  id INTEGER PRIMARY KEY,
  step_id INTEGER NOT NULL REFERENCES step,
  variable_id INTEGER NOT NULL REFERENCES variable,
  creator INTEGER NOT NULL,
  mesh_entity_id INTEGER NOT NULL REFERENCES mesh_entity,
  data_layout INTEGER NOT NULL,
  component_size INTEGER NOT NULL,
  data_interpretation INTEGER NOT NULL,
  data BLOB NOT NULL);
CREATE INDEX result_by_step ON result(step_id);
CREATE INDEX result_by_mesh_entity ON result(mesh_entity_id, step_id, variable_id);

CREATE TABLE global_result(
  id INTEGER PRIMARY KEY,
  step_id INTEGER NOT NULL REFERENCES step,
  variable_id INTEGER NOT NULL REFERENCES variable,
  creator INTEGER NOT NULL,
  component_size INTEGER NOT NULL,
  data_interpretation INTEGER NOT NULL,
  data BLOB NOT NULL,
  UNIQUE(step_id, variable_id));
)sql";

}  // namespace tabulon
