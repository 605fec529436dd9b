#pragma once

namespace quorv::app {

class SubcommandRegistry;

// quorv db init, db check and db copy: for whoever runs the database.
void addDatabaseCommands(SubcommandRegistry &registry);

} // namespace quorv::app
