import QtQuick
import QtTest
import Sparvel.Look

Item {
    id: scene
    width: 600
    height: 420

    TestCase {
        id: testCase
        name: "FocusingLaptop"
        when: windowShown

        Component { id: laptopComponent; FocusingLaptop { laptopWidth: 78; lineWidth: 2.86; maxNarrowing: 0.42 } }

        function test_sizesFollowTheWidth() {
            const laptop = createTemporaryObject(laptopComponent, scene)
            fuzzyCompare(laptop.width, 78, 1e-9)
            fuzzyCompare(laptop.height, 0.54 * 78 + 2.6 * 2.86, 1e-9)
            fuzzyCompare(findChild(laptop, "laptopLid").width, 0.8 * 78, 1e-9)
        }

        function test_focusIsClamped_data() {
            return [
                { tag: "relaxed", focus: 0, angle: 0 },
                { tag: "half", focus: 0.5, angle: -80 * 0.5 * 0.42 },
                { tag: "full", focus: 1, angle: -80 * 0.42 },
                { tag: "beyond", focus: 1.5, angle: -80 * 0.42 },
                { tag: "below", focus: -1, angle: 0 },
            ]
        }

        function test_focusIsClamped(data) {
            const laptop = createTemporaryObject(laptopComponent, scene, { focusLevel: data.focus })
            fuzzyCompare(laptop.lidAngle, data.angle, 1e-9)
        }
    }
}
