pragma Singleton
import QtQuick
import Sparvel.Look

// The system font's text styles that the window's views name.
QtObject {
    readonly property font caption: Look.textFont(11, Font.Normal)
    readonly property font callout: Look.textFont(12, Font.Normal)
}
