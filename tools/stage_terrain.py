"""A stage's ground from its terrain recipe: seeded relief, a bowl of hills, flat pads and
roads cut level along their points. heights() gives the grid the Terrain component stores
(row-major [z][x], 0..1 of the height); Ground.height() samples it as the engine does
(bilinear), so what the builder stands on the ground stands on it in the game too.
"""
import math


def hash01(ix, iz, seed):
    h = (ix * 374761393 + iz * 668265263 + seed * 1442695041) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0x1000000)


def _smooth(t):
    return t * t * (3 - 2 * t)


def _axis(coords, freq):
    """Lattice cell and smoothed fraction of each coordinate at one cell per 1/freq units."""
    out = []
    for c in coords:
        v = c * freq
        i = math.floor(v)
        out.append((i, _smooth(v - i)))
    return out


def relief_grid(xs, zs, recipe):
    """Rolling ground over the grid of xs by zs: octaves of smooth value noise, each half the
    size and height of the last, 0..height. Rows follow zs."""
    rows = [[0.0] * len(xs) for _ in zs]
    weight, amp, freq = 0.0, 1.0, 1.0 / recipe["scale"]
    for octave in range(recipe.get("octaves", 3)):
        seed = recipe["seed"] + octave * 101
        ax, az = _axis(xs, freq), _axis(zs, freq)
        i0, k0 = ax[0][0], az[0][0]
        lattice = [[hash01(i, k, seed) for i in range(i0, ax[-1][0] + 2)] for k in range(k0, az[-1][0] + 2)]
        columns = [(i - i0, fx) for i, fx in ax]
        for row, (k, fz) in zip(rows, az):
            near_row, far_row = lattice[k - k0], lattice[k - k0 + 1]
            for n, (i, fx) in enumerate(columns):
                a, b = near_row[i], near_row[i + 1]
                c, d = far_row[i], far_row[i + 1]
                near = a + (b - a) * fx
                row[n] += amp * (near + (c + (d - c) * fx - near) * fz)
        weight += amp
        amp *= 0.5
        freq *= 2
    scale = recipe["height"] / weight
    return [[v * scale for v in row] for row in rows]


def bowl_row(xs, z, recipe):
    """Hills rising from the edge of an ellipse over `edge` units to `height` (a valley, a basin),
    before their peaks and saddles: one row of the grid at z."""
    cx, cz = recipe["centre"]
    rx, rz = recipe["radii"]
    k = (rx + rz) / 2 / recipe["edge"]
    top = recipe["height"]
    dz2 = ((z - cz) / rz) ** 2
    out = []
    for x in xs:
        t = (math.sqrt(((x - cx) / rx) ** 2 + dz2) - 1) * k
        t = 0.0 if t < 0 else 1.0 if t > 1 else t
        out.append(top * t * t * (3 - 2 * t))
    return out


class Ground:
    def __init__(self, recipe, roads):
        self.size = recipe["size"]            # [x, z] extent in units
        self.top = recipe["height"]            # units at a sample of 1
        self.corner = recipe["corner"]         # world [x, z] of sample (0, 0)
        self.n = recipe["resolution"]
        self.cell = [self.size[0] / (self.n - 1), self.size[1] / (self.n - 1)]
        xs = [self.corner[0] + i * self.cell[0] for i in range(self.n)]
        zs = [self.corner[1] + j * self.cell[1] for j in range(self.n)]
        self.grid = (relief_grid(xs, zs, recipe["relief"]) if "relief" in recipe
                     else [[0.0] * self.n for _ in zs])
        if "bowl" in recipe:
            b = recipe["bowl"]
            # Peaks and saddles along the rim: its height varies from 0.4 to 1.6 times `height`.
            rough = relief_grid(xs, zs, {"seed": b.get("seed", 0) + 7, "height": 1.2, "scale": b["edge"] * 1.5,
                                         "octaves": 2})
            for row, rough_row, z in zip(self.grid, rough, zs):
                for i, rise in enumerate(bowl_row(xs, z, b)):
                    row[i] += rise * (0.4 + rough_row[i])
        for pad in recipe.get("pads", []):
            self._flatten_pad(pad)
        self._cut_roads(roads)
        # What the scene stores and the engine samples: clamped, rounded fractions.
        self.grid = [[round(max(0.0, min(1.0, h / self.top)), 4) for h in row] for row in self.grid]

    def _world(self, i, j):
        return self.corner[0] + i * self.cell[0], self.corner[1] + j * self.cell[1]

    def inside(self, x, z):
        return (self.corner[0] <= x <= self.corner[0] + self.size[0]
                and self.corner[1] <= z <= self.corner[1] + self.size[1])

    def _raw_height(self, x, z):
        """Bilinear over the grid as it stands (units), edges clamped, as the engine samples."""
        gx = max(0.0, min(self.n - 1.0, (x - self.corner[0]) / self.size[0] * (self.n - 1)))
        gz = max(0.0, min(self.n - 1.0, (z - self.corner[1]) / self.size[1] * (self.n - 1)))
        i, j = min(int(gx), self.n - 2), min(int(gz), self.n - 2)
        fx, fz = gx - i, gz - j
        g = self.grid
        near = g[j][i] + (g[j][i + 1] - g[j][i]) * fx
        far = g[j + 1][i] + (g[j + 1][i + 1] - g[j + 1][i]) * fx
        return near + (far - near) * fz

    def height(self, x, z):
        """Ground height in world units at a world point (after the build)."""
        return round(self._raw_height(x, z) * self.top, 3)

    def _samples_near(self, x0, z0, x1, z1, margin):
        i0 = max(0, math.floor((min(x0, x1) - margin - self.corner[0]) / self.cell[0]))
        i1 = min(self.n - 1, math.ceil((max(x0, x1) + margin - self.corner[0]) / self.cell[0]))
        j0 = max(0, math.floor((min(z0, z1) - margin - self.corner[1]) / self.cell[1]))
        j1 = min(self.n - 1, math.ceil((max(z0, z1) + margin - self.corner[1]) / self.cell[1]))
        for j in range(j0, j1 + 1):
            for i in range(i0, i1 + 1):
                yield i, j, self._world(i, j)

    def _blend(self, i, j, target, d, flat, fade):
        w = 1.0 if d <= flat else max(0.0, 1 - _smooth(min(1.0, (d - flat) / fade)))
        self.grid[j][i] += (target - self.grid[j][i]) * w

    def _flatten_pad(self, pad):
        """A level pad at the ground's height there, or raised (or sunk) to `height`, with
        slopes of one in three at most down to the ground around it."""
        x, z = pad["at"]
        natural = self._raw_height(x, z)
        target = pad.get("height", natural)
        r = pad["radius"]
        fade = max(r * 0.5, 3 * abs(target - natural))
        for i, j, (px, pz) in self._samples_near(x, z, x, z, r + fade):
            self._blend(i, j, target, math.hypot(px - x, pz - z), r, fade)

    def _cut_roads(self, roads):
        """Levels the roads' beds so their height runs straight from point to point (the movers
        drive in straight lines between them), fading into the ground beside them. Each sample
        follows the nearest segment of any road, so bends and crossings stay level."""
        nearest = {}  # (i, j) -> (distance, bed height, flat width, fade)
        for road in roads:
            pts = road["points"]
            heights = self._smoothed([self._raw_height(p[0], p[1]) for p in pts], road["loop"])
            flat = road["width"] / 2 + max(self.cell)
            fade = road["width"] * 1.5
            for k in range(len(pts) if road["loop"] else len(pts) - 1):
                (ax, az), (bx, bz) = pts[k], pts[(k + 1) % len(pts)]
                ha, hb = heights[k], heights[(k + 1) % len(pts)]
                len2 = (bx - ax) ** 2 + (bz - az) ** 2 or 1e-9
                for i, j, (px, pz) in self._samples_near(ax, az, bx, bz, flat + fade):
                    t = max(0.0, min(1.0, ((px - ax) * (bx - ax) + (pz - az) * (bz - az)) / len2))
                    d = math.hypot(px - (ax + (bx - ax) * t), pz - (az + (bz - az) * t))
                    if d < nearest.get((i, j), (math.inf,))[0]:
                        nearest[(i, j)] = (d, ha + (hb - ha) * t, flat, fade)
        for (i, j), (d, bed, flat, fade) in nearest.items():
            self._blend(i, j, bed, d, flat, fade)

    @staticmethod
    def _smoothed(heights, loop, passes=3):
        """Gentle changes of slope from point to point: the movers pitch into a slope slowly."""
        n = len(heights)
        for _ in range(passes):
            heights = [(heights[(k - 1) % n] + 2 * heights[k] + heights[(k + 1) % n]) / 4
                       if loop or 0 < k < n - 1 else heights[k] for k in range(n)]
        return heights

    def heights(self):
        return [h for row in self.grid for h in row]
