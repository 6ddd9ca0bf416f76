#pragma once

// Makes the speed buttons and the up-down arrows known to screen readers:
// Qt has accessible interfaces for its own widgets only. Called by those
// widgets' constructors; installing more than once does nothing.
void InstallWidgetAccessibility();
