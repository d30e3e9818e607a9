"""ParaView's first picture of the sample box, to set beside ResultViewer3D's (BM_FirstPicture).

    pvpython bench/apps/paraview_first_picture.py write NX NY NZ FILE.vtu
    pvpython bench/apps/paraview_first_picture.py picture FILE.vtu PICTURE.png

`write` builds ParaView's own mesh of the box of NX x NY x NZ cells that write-sample-project --only=box writes
(each cell six 10-node tetrahedra around its diagonal, the nodes on the grid of half cells, so 50 50 67 gives
1,012,500 cells and 1,377,135 points) with one point array, the displacement u (three doubles a point), and
writes it as VTK XML (appended raw binary). `picture` is the measured run: it reads that file, shows its surface
coloured by |u| with the colour legend and writes an 1800 x 1250 PNG, then prints its wall time from the start of
the script and its peak resident memory (`paraview_seconds=…`, `paraview_peak_rss_mb=…`). Run it offscreen, on
an X server of its own when the build needs one:

    tests/support/xvfb-run-private pvpython --force-offscreen-rendering bench/apps/paraview_first_picture.py \\
        picture /tmp/box.vtu /tmp/box-paraview.png

bench/apps/first_picture_side_by_side.py runs it in turns with ResultViewer3D's two routes."""
import resource
import sys
import time

STARTED = time.monotonic()


def box_mesh(nx, ny, nz):
    """Points, 10-node connectivity and displacements of the box, as numpy arrays."""
    import numpy as np

    gx, gy, gz = 2 * nx + 1, 2 * ny + 1, 2 * nz + 1
    i, j, k = np.meshgrid(np.arange(gx), np.arange(gy), np.arange(gz), indexing="ij")
    # Point number i + gx (j + gy k): x runs fastest.
    grid = np.stack([i.ravel(order="F"), j.ravel(order="F"), k.ravel(order="F")], axis=1).astype(np.float64)
    points = grid * 0.5
    del i, j, k, grid
    h = float(nz)
    x, y, z = points[:, 0], points[:, 1], points[:, 2]
    u = np.stack([0.002 * (x - nx / 2.0) * z / h, 0.002 * (y - ny / 2.0) * z / h, -0.38 * (z / h) ** 2], axis=1)

    cx, cy, cz = np.meshgrid(np.arange(nx), np.arange(ny), np.arange(nz), indexing="ij")
    base = 2 * np.stack([cx.ravel(), cy.ravel(), cz.ravel()], axis=1)
    del cx, cy, cz
    # The six tetrahedra of a cell: the paths along the cell's edges from its corner (0,0,0) to (1,1,1).
    axes = np.eye(3, dtype=np.int64) * 2
    tets = []
    for a, b in ((0, 1), (1, 2), (2, 0), (1, 0), (2, 1), (0, 2)):
        c0 = np.zeros(3, dtype=np.int64)
        c1 = c0 + axes[a]
        c2 = c1 + axes[b]
        c3 = np.array([2, 2, 2])
        corners = [c0, c1, c2, c3]
        # VTK's quadratic tetrahedron: corners, then edges 01, 12, 20, 03, 13, 23.
        mids = [(corners[p] + corners[q]) // 2 for p, q in ((0, 1), (1, 2), (2, 0), (0, 3), (1, 3), (2, 3))]
        offsets = corners + mids
        # Positive volume: swap two corners (and their edges) when the path turns the other way.
        volume = np.linalg.det(np.stack([c1 - c0, c2 - c0, c3 - c0]).astype(float))
        if volume < 0:
            order = [0, 2, 1, 3, 6, 5, 4, 7, 9, 8]
            offsets = [offsets[n] for n in order]
        nodes = [(base[:, 0] + o[0]) + gx * ((base[:, 1] + o[1]) + gy * (base[:, 2] + o[2])) for o in offsets]
        tets.append(np.stack(nodes, axis=1))
    connectivity = np.stack(tets, axis=1).reshape(-1, 10).astype(np.int64)
    return points, connectivity, u


def write(nx, ny, nz, target):
    import numpy as np
    from vtkmodules.util import numpy_support
    from vtkmodules.vtkCommonCore import vtkPoints
    from vtkmodules.vtkCommonDataModel import VTK_QUADRATIC_TETRA, vtkCellArray, vtkUnstructuredGrid
    from vtkmodules.vtkIOXML import vtkXMLUnstructuredGridWriter

    points, connectivity, u = box_mesh(nx, ny, nz)
    grid = vtkUnstructuredGrid()
    vtk_points = vtkPoints()
    vtk_points.SetData(numpy_support.numpy_to_vtk(points, deep=True))
    grid.SetPoints(vtk_points)
    cells = vtkCellArray()
    offsets = np.arange(0, connectivity.size + 1, 10, dtype=np.int64)
    cells.SetData(numpy_support.numpy_to_vtkIdTypeArray(offsets, deep=True),
                  numpy_support.numpy_to_vtkIdTypeArray(connectivity.ravel(), deep=True))
    grid.SetCells(VTK_QUADRATIC_TETRA, cells)
    displacement = numpy_support.numpy_to_vtk(u, deep=True)
    displacement.SetName("u")
    grid.GetPointData().AddArray(displacement)
    writer = vtkXMLUnstructuredGridWriter()
    writer.SetFileName(target)
    writer.SetDataModeToAppended()
    writer.EncodeAppendedDataOff()
    writer.SetCompressorTypeToNone()
    writer.SetInputData(grid)
    if not writer.Write():
        sys.exit("ParaView could not write " + target)
    print("wrote %s: %d cells, %d points" % (target, grid.GetNumberOfCells(), grid.GetNumberOfPoints()))


def picture(source, target):
    import paraview.simple as pv

    reader = pv.XMLUnstructuredGridReader(FileName=[source])
    view = pv.GetActiveViewOrCreate("RenderView")
    view.ViewSize = [1800, 1250]
    view.OrientationAxesVisibility = 1
    display = pv.Show(reader, view)
    display.SetRepresentationType("Surface")
    pv.ColorBy(display, ("POINTS", "u", "Magnitude"))
    display.RescaleTransferFunctionToDataRange(True, False)
    display.SetScalarBarVisibility(view, True)
    view.CameraPosition = [-1.0, -1.5, 1.0]
    view.CameraFocalPoint = [0.0, 0.0, 0.0]
    view.CameraViewUp = [0.0, 0.0, 1.0]
    view.ResetCamera()
    pv.SaveScreenshot(target, view, ImageResolution=[1800, 1250])
    seconds = time.monotonic() - STARTED
    peak_mb = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0
    print("paraview_seconds=%.3f paraview_peak_rss_mb=%.1f" % (seconds, peak_mb))


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "write":
        write(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
    elif len(sys.argv) == 4 and sys.argv[1] == "picture":
        picture(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)


main()
